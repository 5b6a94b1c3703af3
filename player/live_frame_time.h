// The length of a frame when a person plays a scene live (the window, the web page): the time the
// last frame took, within limits. The first frame is a plain 1/60 s, because sliders turn their
// page speed into units per second by the frame time of the frame they start in and a first frame
// of any other length would change every move; a stalled frame (a dragged window, a hidden tab, a
// debugger) counts as a tenth of a second at most.
#pragma once

#include <algorithm>

namespace player {

inline float LiveFrameTime(int frame, float measuredSeconds) {
  return frame == 0 ? 1.0f / 60.0f : std::clamp(measuredSeconds, 0.001f, 0.1f);
}

}  // namespace player
