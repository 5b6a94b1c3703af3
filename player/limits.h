// The bounds on what the player reads from outside (scene files, input files, the command line),
// in one place: each keeps a wrong or hostile input from taking unbounded memory or time, and
// each is far above what a real scene or recording needs. Errors name the limit they meet.
#pragma once

#include <cstddef>

namespace player {

// Scene files, input files and pictures: bytes read at most.
inline constexpr std::size_t kMaxSceneFileBytes = 64u * 1024 * 1024;
inline constexpr std::size_t kMaxInputFileBytes = 64u * 1024 * 1024;
inline constexpr std::size_t kMaxPictureBytes = 64u * 1024 * 1024;

// One text (a label's words, typed keys, an object path in a click): bytes at most. A screen of
// small print holds a few thousand characters.
inline constexpr std::size_t kMaxTextBytes = 10000;
// All the texts of one scene together: laying out text is the costly part of drawing a frame.
inline constexpr std::size_t kMaxSceneTextBytes = 1000000;

// The last frame an event may name: some thirty days at 60 frames a second.
inline constexpr long long kMaxFrame = 100000000;
// Frames a swipe lasts at most (ten seconds at 60 frames a second): it expands to a press, a move
// per frame and a release.
inline constexpr int kMaxSwipeFrames = 600;
// Events one source (a scene's "input" list, an input file, the command line) may hold: an hour
// of a mouse reporting on every frame is a quarter of it.
inline constexpr std::size_t kMaxInputEvents = 1000000;
// Steps waiting on the timeline at once (a click is two, a swipe of N frames N + 1).
inline constexpr std::size_t kMaxPendingSteps = 2000000;

}  // namespace player
