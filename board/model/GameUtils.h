#pragma once
// The board takes taps through the game-wide tap guard.

#include "framework/util/GameUtils.h"
