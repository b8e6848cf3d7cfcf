#include "app/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>

namespace app {
namespace {

// The process id written in the lock file, or 0 when there is none (yet).
long readPid(int fd) {
  std::array<char, 32> buf{};
  ssize_t n = ::pread(fd, buf.data(), buf.size() - 1, 0);
  if (n <= 0) return 0;
  char* end = nullptr;
  long pid = std::strtol(buf.data(), &end, 10);
  return end != buf.data() && pid > 0 ? pid : 0;
}

bool writePid(int fd) {
  const std::string text = std::to_string(::getpid()) + "\n";
  return ::ftruncate(fd, 0) == 0 &&
         ::pwrite(fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size());
}

}  // namespace

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

FolderLock::Outcome FolderLock::acquire(const std::string& folder) {
  holderPid_ = 0;
  reason_.clear();
  if (held()) return Outcome::Locked;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::string path = (std::filesystem::path(folder) / kFileName).string();
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd < 0) {
    const int err = errno;
    reason_ = "cannot open the lock file " + path + ": " +
              (err == ELOOP ? std::string("it is a symbolic link") : std::strerror(err));
    return Outcome::Unavailable;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    // The holder writes its id just after it takes the lock: give it a moment to.
    for (int tries = 0; err == EWOULDBLOCK && tries < 50 && (holderPid_ = readPid(fd)) == 0; ++tries)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ::close(fd);
    if (err == EWOULDBLOCK) return Outcome::InUse;
    reason_ = "cannot lock " + path + ": " + std::strerror(err);
    return Outcome::Unavailable;
  }
  // A stale id left by a copy that ended is replaced; a failure here still leaves the lock held.
  if (!writePid(fd)) reason_ = "cannot write the process id into " + path + ": " + std::strerror(errno);
  fd_ = fd;
  return Outcome::Locked;
}

std::string folderInUseMessage(const std::string& folder, long pid) {
  const std::string who =
      pid > 0 ? "another copy of the game (process " + std::to_string(pid) + ")" : "another copy of the game";
  return "the data folder " + folder + " is in use by " + who + "; close it first";
}

}  // namespace app
