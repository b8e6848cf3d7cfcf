/*
 * Runs a shell command in a child process and returns its exit status with stdout and stderr
 * merged through one pipe.
 */
#include "process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <thread>

namespace testsupport {

ProcessRun runCommand(const std::string& command, const std::filesystem::path& signalWhenExists) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], 1);
    dup2(fds[1], 2);
    close(fds[0]);
    // The exec replaces the shell, so pid is the command's own and SIGTERM reaches it directly.
    execl("/bin/sh", "sh", "-c", ("exec " + command).c_str(), nullptr);
    _exit(127);
  }
  // While the parent held this write end, the read loop would never see end of file.
  close(fds[1]);
  if (!signalWhenExists.empty()) {
    // Polls for about 10 s at most (1000 × 10 ms); the signal is sent even if the path never
    // appears.
    for (int i = 0; i < 1000 && !std::filesystem::exists(signalWhenExists); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    kill(pid, SIGTERM);
  }
  ProcessRun r;
  std::array<char, 4096> buf;
  ssize_t n;
  while ((n = read(fds[0], buf.data(), buf.size())) > 0)
    r.out.append(buf.data(), static_cast<std::size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // Death by signal follows the shell convention: SIGTERM (15) gives 143.
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return r;
}

}  // namespace testsupport
