#pragma once
// PendingChapterNotification: the chapter that unlocks next by time, as the campaign map last
// found it (CanvasUIMissions::PendingChapter), for the local notification scheduler: Ch is the
// chapter's index (-1: none) and UnlockTime the local date and time it unlocks at.

#include "engine/platform/date_time.h"

struct PendingChapterNotification {
  int Ch = -1;
  engine::DateTime UnlockTime;
};
