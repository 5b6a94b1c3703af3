// Must not compile: the result of a co_await compared in the expression that awaits it (GCC 12
// crashes on this form when the routine resumes). The test that builds this checks the message.
#include "tween/slider_tween.h"

namespace engine = pagewheel::engine;

pagewheel::engine::Routine Decide(engine::GameObject& card) {
  if (co_await SliderTween::Move(card).To({1, 0, 0}).Start() == SliderTween::EndReason::completed)
    SliderTween::Scale(card).To({2, 2, 2}).Start();
}
