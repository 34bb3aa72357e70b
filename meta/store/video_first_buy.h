#pragma once
// The buy road of the store's buttons lives in ui/upper_bar/ (it ends at the bar's purchase),
// so that the economy's tiles take it too.
#include "ui/upper_bar/video_first_buy.h"
