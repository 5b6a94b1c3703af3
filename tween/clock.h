// Kept at this path for the code that includes it: the header is tween/core/clock.h.
#pragma once
#include "tween/core/clock.h"
