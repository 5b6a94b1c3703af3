// Whole files, read and written safely: only regular files of a bounded size are read, and a file
// is replaced so that a crash or a power cut leaves either its old or its new contents.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace pagewheel::engine {

// What became of a read, and why.
enum class FileRead { Read, Missing, NotRegular, TooLarge, Failed };

// Reads the whole of a regular file (a link to one is followed) of at most maxBytes bytes.
// Devices, pipes and directories are refused before they are opened, and so is a larger file.
// Unless the file was read, error says why, as a predicate of the file: "does not exist", "is not
// a regular file (...)", "is larger than the limit of 64 MB (N bytes)", "cannot be read: ...".
FileRead ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& contents,
                         std::string& error);

// Replaces the file's contents durably: writes a temporary file of a name no other writer uses
// beside it, flushes it to the disk, renames it over the file and flushes the directory. On
// failure the reason is in error and the temporary is gone; the file is as it was, unless only the
// last flush of the directory failed (the new contents are then in place but may not survive a
// power cut).
bool ReplaceFileDurably(const std::filesystem::path& file, std::string_view contents, std::string& error);

// Removes temporaries of the file that a writer killed half-way left behind: those of processes
// that no longer run. Temporaries of running writers stay.
void RemoveStaleTemporaries(const std::filesystem::path& file);

}  // namespace pagewheel::engine
