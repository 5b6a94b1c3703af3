// Reading regular files of a bounded size; the checks a write makes before it replaces a file; the
// atomic, durable replacement of a file (unique temporary, flush, rename, flush of the directory);
// and the clean-up of temporaries left behind.
#include "platform/engine/files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <system_error>
#include <vector>

namespace pagewheel::engine {

namespace {

// Temporaries are named "<file>.tmp.<writer's process id>.<six random characters>".
std::string TemporaryPrefix(const std::filesystem::path& file) { return file.filename().string() + ".tmp."; }

std::string SystemReason(int error) { return std::strerror(error); }

std::string Megabytes(std::size_t bytes) {
  const std::size_t megabytes = bytes / (1024 * 1024);
  return megabytes * 1024 * 1024 == bytes ? std::to_string(megabytes) + " MB" : std::to_string(bytes) + " bytes";
}

// Closes the descriptor when it goes out of scope.
struct Descriptor {
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

bool WriteAll(int fd, std::string_view contents) {
  while (!contents.empty()) {
    const ssize_t written = ::write(fd, contents.data(), contents.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    contents.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

FileRead ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& contents,
                         std::string& error) {
  contents.clear();
  const auto notRegular = [&] {
    error = "is not a regular file (a device, a pipe or a directory)";
    return FileRead::NotRegular;
  };
  const auto failed = [&](int reason) {
    error = "cannot be read: " + SystemReason(reason);
    contents.clear();
    return FileRead::Failed;
  };
  const auto tooLarge = [&](std::size_t size) {
    error = "is larger than the limit of " + Megabytes(maxBytes) + " (" + std::to_string(size) + " bytes)";
    contents.clear();
    return FileRead::TooLarge;
  };
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(file, ec);
  if (status.type() == std::filesystem::file_type::not_found) {
    error = "does not exist";
    return FileRead::Missing;
  }
  if (ec) return failed(ec.value());
  // Opening some devices has effects of its own, and reading a pipe may never end: look first.
  if (status.type() != std::filesystem::file_type::regular) return notRegular();
  // The file may have been replaced since it was looked at: check what was opened, without
  // waiting for a writer should it now be a pipe.
  Descriptor in{::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
  if (in.fd < 0) return failed(errno);
  struct stat opened {};
  if (::fstat(in.fd, &opened) != 0) return failed(errno);
  if (!S_ISREG(opened.st_mode)) return notRegular();
  if (static_cast<std::size_t>(opened.st_size) > maxBytes) return tooLarge(static_cast<std::size_t>(opened.st_size));
  contents.resize(static_cast<std::size_t>(opened.st_size));
  std::size_t read = 0;
  // A file that grows while it is read is read up to one byte past the limit, no further.
  for (;;) {
    if (read == contents.size()) {
      if (contents.size() > maxBytes) return tooLarge(contents.size());
      contents.resize(std::min(maxBytes + 1, contents.size() + 4096));
    }
    const ssize_t got = ::read(in.fd, contents.data() + read, contents.size() - read);
    if (got < 0) {
      if (errno == EINTR) continue;
      return failed(errno);
    }
    if (got == 0) break;
    read += static_cast<std::size_t>(got);
  }
  contents.resize(read);
  return FileRead::Read;
}

std::optional<FileIdentity> IdentifyFile(const std::filesystem::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return std::nullopt;
  return FileIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

bool CheckReplaceable(const std::filesystem::path& file, const std::vector<KeptFile>& kept, std::string& error) {
  struct stat info {};
  if (::lstat(file.c_str(), &info) != 0) {
    if (errno == ENOENT) return true;
    error = "cannot be looked at: " + SystemReason(errno);
    return false;
  }
  if (S_ISLNK(info.st_mode)) {
    error = "is a symbolic link (a write would replace the link; name the file it points to)";
    return false;
  }
  if (S_ISDIR(info.st_mode)) {
    error = "is a directory";
    return false;
  }
  if (S_ISFIFO(info.st_mode)) {
    error = "is a named pipe (FIFO), not a regular file";
    return false;
  }
  if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) {
    error = "is a device, not a regular file";
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    error = "is not a regular file";
    return false;
  }
  const FileIdentity identity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
  for (const KeptFile& keep : kept) {
    if (keep.identity == identity) {
      error = "is " + keep.role;
      return false;
    }
  }
  return true;
}

namespace {

// A temporary beside `file`, open for writing, with the mode of the file it is to replace (or of an
// ordinary new file); -1 with error on failure. `name` receives its path.
int CreateTemporary(const std::filesystem::path& file, std::string& name, std::string& error) {
  const std::filesystem::path directory = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  const std::string pattern = (directory / TemporaryPrefix(file)).string() + std::to_string(::getpid()) + ".XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  const int fd = ::mkostemp(buffer.data(), O_CLOEXEC);
  if (fd < 0) {
    error = "cannot create a temporary file in " + directory.string() + ": " + SystemReason(errno);
    return -1;
  }
  name.assign(buffer.data());
  // mkostemp makes the file its owner's only; a replaced file keeps its mode, a new one gets the
  // mode an ordinary new file gets, so other tools can still read it.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  mode_t mode = 0666 & ~mask;
  if (struct stat existing {}; ::lstat(file.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
    mode = existing.st_mode & 07777;
  if (::fchmod(fd, mode) != 0) {
    error = "cannot set the mode of " + name + ": " + SystemReason(errno);
    ::close(fd);
    ::unlink(name.c_str());
    return -1;
  }
  return fd;
}

// Renames the temporary over the file once the file is checked again (it may have changed since
// the first look); the temporary is removed on failure.
bool PutInPlace(const std::string& temporary, const std::filesystem::path& file, const std::vector<KeptFile>& kept,
                std::string& error) {
  if (!CheckReplaceable(file, kept, error)) {
    error = file.string() + " " + error;
    ::unlink(temporary.c_str());
    return false;
  }
  if (::rename(temporary.c_str(), file.c_str()) != 0) {
    error = "cannot rename " + temporary + " to " + file.string() + ": " + SystemReason(errno);
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace

bool ReplaceFile(const std::filesystem::path& file, std::string_view contents, const ReplaceOptions& options,
                 std::string& error) {
  if (!CheckReplaceable(file, options.kept, error)) {
    error = file.string() + " " + error;
    return false;
  }
  std::string temporary;
  Descriptor out{CreateTemporary(file, temporary, error)};
  if (out.fd < 0) return false;
  const auto fail = [&](std::string what) {
    error = std::move(what) + ": " + SystemReason(errno);
    ::unlink(temporary.c_str());
    return false;
  };
  if (!WriteAll(out.fd, contents)) return fail("cannot write " + temporary);
  // The data reaches the disk before the name does, so a power cut never leaves an empty file.
  if (options.durable && ::fsync(out.fd) != 0) return fail("cannot flush " + temporary);
  if (::close(out.fd) != 0) {
    out.fd = -1;
    return fail("cannot close " + temporary);
  }
  out.fd = -1;
  if (!PutInPlace(temporary, file, options.kept, error)) return false;
  if (!options.durable) return true;
  // The rename itself is durable once the directory is flushed.
  const std::filesystem::path directory = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  Descriptor dir{::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (dir.fd < 0 || ::fsync(dir.fd) != 0) {
    error = "saved, but the directory " + directory.string() + " could not be flushed: " + SystemReason(errno);
    return false;
  }
  return true;
}

int CreateReplacement(const std::filesystem::path& file, const std::vector<KeptFile>& kept, std::string& error) {
  if (!CheckReplaceable(file, kept, error)) {
    error = file.string() + " " + error;
    return -1;
  }
  std::string temporary;
  const int fd = CreateTemporary(file, temporary, error);
  if (fd < 0) return -1;
  if (!PutInPlace(temporary, file, kept, error)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

void RemoveStaleTemporaries(const std::filesystem::path& file) {
  const std::filesystem::path directory = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  const std::string prefix = TemporaryPrefix(file);
  // The fixed temporary name earlier versions wrote.
  const std::string legacy = file.filename().string() + ".tmp";
  std::error_code ec;
  std::vector<std::filesystem::path> stale;
  for (std::filesystem::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string name = it->path().filename().string();
    if (name == legacy) {
      stale.push_back(it->path());
      continue;
    }
    if (!name.starts_with(prefix)) continue;
    const std::string_view rest = std::string_view(name).substr(prefix.size());
    int writer = 0;
    const auto [end_of_number, parsed] = std::from_chars(rest.data(), rest.data() + rest.size(), writer);
    const bool named = parsed == std::errc{} && end_of_number != rest.data() &&
                       end_of_number != rest.data() + rest.size() && *end_of_number == '.' && writer > 0;
    if (!named) continue;
    // A writer that still runs may be about to rename its temporary; leave it alone.
    if (::kill(writer, 0) == 0 || errno == EPERM) continue;
    stale.push_back(it->path());
  }
  for (const std::filesystem::path& path : stale) std::filesystem::remove(path, ec);
}

}  // namespace pagewheel::engine
