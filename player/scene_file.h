// Scene files: JSON descriptions of objects, transforms, components and their fields, loaded into
// an engine world. A bad file gives one error naming the file, the object path and the field.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/engine.h"
#include "player/input_script.h"

namespace player {

// Everything a scene file says besides its objects.
struct SceneSettings {
  int screenWidth = 1280;
  int screenHeight = 720;
  std::optional<std::uint32_t> seed;
  // The player asked for less motion: page moves land at once, slide effects are left out.
  bool reducedMotion = false;
  // Scripted input from the file's "input" list.
  std::vector<InputEvent> input;
};

struct LoadResult {
  bool ok = false;
  // The first problem found, "FILE: object "PATH": ...: what was wrong"; empty when ok.
  std::string error;
  SceneSettings settings;
  // The top-level objects created, in file order.
  std::vector<pagewheel::engine::ObjectHandle> roots;
};

// Reads a scene file into the world. On failure nothing is left running: the objects created so far
// are destroyed at the world's next step, and the error says what was wrong and where. Pictures
// are read from `pictures`, or else from the scene file's own folder, and never from outside it.
LoadResult LoadSceneFile(pagewheel::engine::World& world, const std::filesystem::path& file,
                         const std::optional<std::filesystem::path>& pictures = std::nullopt);

// The same, from text; `fileName` names it in errors and pictures are read from `baseDirectory`.
LoadResult LoadSceneText(pagewheel::engine::World& world, std::string_view text, std::string_view fileName,
                         const std::filesystem::path& baseDirectory);

// The path of an object from the root, names joined by '/', as scene files write references.
std::string ObjectPath(const pagewheel::engine::GameObject& object);

// Whether a path given from outside (the command line, an input file) has that form: names joined
// by '/', none of them empty. False with the reason otherwise.
bool CheckObjectPath(std::string_view path, std::string& error);

}  // namespace player
