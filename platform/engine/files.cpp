// Reading regular files of a bounded size.
#include "platform/engine/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

namespace engine {

namespace {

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

}  // namespace engine
