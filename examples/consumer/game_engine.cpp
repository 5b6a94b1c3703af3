// The consuming game's own engine library, here only to carry the target name `engine`.
const char* GameEngineName() { return "the game's own engine"; }
