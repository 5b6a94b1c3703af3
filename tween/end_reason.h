// Kept at this path for the code that includes it: the header is tween/core/end_reason.h.
#pragma once
#include "tween/core/end_reason.h"
