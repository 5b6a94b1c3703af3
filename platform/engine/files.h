// Whole files, read and written safely: only regular files of a bounded size are read, and a write
// replaces only a regular file (or makes a new one), so that a crash or a power cut leaves either
// its old or its new contents, and no device, pipe, directory, link or protected file is touched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pagewheel::engine {

// What became of a read, and why.
enum class FileRead { Read, Missing, NotRegular, TooLarge, Failed };

// Reads the whole of a regular file (a link to one is followed) of at most maxBytes bytes.
// Devices, pipes and directories are refused before they are opened, and checked again on the
// opened descriptor (opened without waiting, so a pipe put in its place cannot block); a larger
// file is refused too. Unless the file was read, error says why, as a predicate of the file: "does
// not exist", "is not a regular file (...)", "is larger than the limit of 64 MB (N bytes)",
// "cannot be read: ...".
FileRead ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& contents,
                         std::string& error);

// A file's identity on its disk, which recognises it under any of its names.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

// The identity of the file a path names (links followed); nothing when it cannot be looked at.
std::optional<FileIdentity> IdentifyFile(const std::filesystem::path& file);

// A file no write may replace, and what it is called in the error: "the scene being played".
struct KeptFile {
  FileIdentity identity;
  std::string role;
};

// Whether a write may put a file of its own at `file`: nothing is there yet, or a regular file that
// is none of `kept`. A symbolic link is refused, not followed: replacing it would cut the link, and
// writing through it would change a file its owner chose, maybe not ours. Otherwise error says why,
// as a predicate: "is a symbolic link (...)", "is a directory", "is a device, not a regular file",
// "is a named pipe (FIFO), not a regular file", "is the scene being played".
bool CheckReplaceable(const std::filesystem::path& file, const std::vector<KeptFile>& kept, std::string& error);

struct ReplaceOptions {
  std::vector<KeptFile> kept;
  // Flush the data and the directory to the disk before returning (saves); pictures need not.
  bool durable = true;
};

// Replaces the file's contents, after CheckReplaceable: writes a temporary file of a name no other
// writer uses beside it, flushes it to the disk (when durable), renames it over the file and
// flushes the directory. On failure the reason is in error and the temporary is gone; the file is
// as it was, unless only the last flush of the directory failed (the new contents are then in
// place but may not survive a power cut).
bool ReplaceFile(const std::filesystem::path& file, std::string_view contents, const ReplaceOptions& options,
                 std::string& error);

// For a file written bit by bit (a recording): puts an empty file of ours in the place of `file`,
// after the same checks as ReplaceFile, and returns a descriptor open for writing it; -1 with the
// reason in error on failure, the file then as it was.
int CreateReplacement(const std::filesystem::path& file, const std::vector<KeptFile>& kept, std::string& error);

// Removes temporaries of the file that a writer killed half-way left behind: those of processes
// that no longer run. Temporaries of running writers stay.
void RemoveStaleTemporaries(const std::filesystem::path& file);

}  // namespace pagewheel::engine
