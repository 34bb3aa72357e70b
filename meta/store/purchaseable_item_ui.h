#pragma once
// The store tile base lives beside the product interface in ui/upper_bar/, so that the
// economy's tiles (gold products, the advanced pass) derive from it too.
#include "ui/upper_bar/purchaseable_item_ui.h"
