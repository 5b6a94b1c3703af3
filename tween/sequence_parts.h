// Kept at this path for the code that includes it: the header is tween/front/sequence_parts.h.
#pragma once
#include "tween/front/sequence_parts.h"
