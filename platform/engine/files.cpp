// Reading regular files of a bounded size, and the atomic, durable replacement of a file: unique
// temporary, flush, rename, flush of the directory; and the clean-up of temporaries left behind.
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

bool ReplaceFileDurably(const std::filesystem::path& file, std::string_view contents, std::string& error) {
  const std::filesystem::path directory = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  std::string name = (directory / TemporaryPrefix(file)).string() + std::to_string(::getpid()) + ".XXXXXX";
  std::vector<char> pattern(name.begin(), name.end());
  pattern.push_back('\0');
  Descriptor out{::mkostemp(pattern.data(), O_CLOEXEC)};
  if (out.fd < 0) {
    error = "cannot create a temporary file in " + directory.string() + ": " + SystemReason(errno);
    return false;
  }
  const std::string temporary(pattern.data());
  const auto fail = [&](std::string what) {
    error = std::move(what) + ": " + SystemReason(errno);
    ::unlink(temporary.c_str());
    return false;
  };
  // mkostemp makes the file its owner's only; the saved file keeps the mode an ordinary new file
  // gets (as it had before saves went through a temporary), so other tools can still read it.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  if (::fchmod(out.fd, 0666 & ~mask) != 0) return fail("cannot set the mode of " + temporary);
  if (!WriteAll(out.fd, contents)) return fail("cannot write " + temporary);
  // The data reaches the disk before the name does, so a power cut never leaves an empty file.
  if (::fsync(out.fd) != 0) return fail("cannot flush " + temporary);
  if (::close(out.fd) != 0) {
    out.fd = -1;
    return fail("cannot close " + temporary);
  }
  out.fd = -1;
  if (::rename(temporary.c_str(), file.c_str()) != 0) return fail("cannot rename " + temporary + " to " + file.string());
  // The rename itself is durable once the directory is flushed.
  Descriptor dir{::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (dir.fd < 0 || ::fsync(dir.fd) != 0) {
    error = "saved, but the directory " + directory.string() + " could not be flushed: " + SystemReason(errno);
    return false;
  }
  return true;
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
