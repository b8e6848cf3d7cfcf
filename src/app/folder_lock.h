#pragma once
// One game per data folder. The running copy holds an exclusive lock (flock) on the file
// "longshot.lock" in its data folder for as long as it runs, with its process id written there so
// that a second copy can say who holds it. The system drops the lock when the process ends, however
// it ends; the file itself stays. Reading the folder (the support dump) takes no lock.
#include <string>

namespace app {

// The exit code of a copy that finds its data folder in use.
inline constexpr int kFolderInUseExitCode = 3;

class FolderLock {
 public:
  enum class Outcome { Locked, InUse, Unavailable };
  static constexpr const char* kFileName = "longshot.lock";

  FolderLock() = default;
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Takes the lock on `folder` (created when missing), without waiting. InUse: another process
  // holds it (holderPid(); 0 when it has not written its id yet). Unavailable: no lock file could
  // be made there (reason(); a link planted under its name is never followed).
  Outcome acquire(const std::string& folder);
  bool held() const { return fd_ >= 0; }
  long holderPid() const { return holderPid_; }
  const std::string& reason() const { return reason_; }

 private:
  int fd_ = -1;
  long holderPid_ = 0;
  std::string reason_;
};

// The one line a copy that finds the folder in use shows: it names the folder and the running copy
// (`pid` 0: not known yet).
std::string folderInUseMessage(const std::string& folder, long pid);

}  // namespace app
