// Whole files, read safely: only regular files of a bounded size are read.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// What became of a read, and why.
enum class FileRead { Read, Missing, NotRegular, TooLarge, Failed };

// Reads the whole of a regular file (a link to one is followed) of at most maxBytes bytes.
// Devices, pipes and directories are refused before they are opened, and so is a larger file.
// Unless the file was read, error says why, as a predicate of the file: "does not exist", "is not
// a regular file (...)", "is larger than the limit of 64 MB (N bytes)", "cannot be read: ...".
FileRead ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& contents,
                         std::string& error);

}  // namespace engine
