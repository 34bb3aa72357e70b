#pragma once
// The rewarded-video interface lives in ui/upper_bar/ (the result screen below this folder
// plays one too).
#include "ui/upper_bar/rewarded_videos.h"
