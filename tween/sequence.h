// Kept at this path for the code that includes it: the header is tween/front/sequence.h.
#pragma once
#include "tween/front/sequence.h"
