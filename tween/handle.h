// Kept at this path for the code that includes it: the header is tween/front/handle.h.
#pragma once
#include "tween/front/handle.h"
