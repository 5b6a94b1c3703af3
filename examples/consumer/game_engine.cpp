// The consuming game's own engine library, here to carry the target name `engine` and a
// `namespace engine` with a `World` of its own.
#include "game_engine.h"

const char* engine::World::Name() const { return "the game's own engine"; }
