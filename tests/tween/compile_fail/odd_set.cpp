// Must not compile: a key written without its value.
#include "tween/slider_tween.h"

SliderTween::Table OddList() { return SliderTween::Set("time", 1.0f, "delay"); }
