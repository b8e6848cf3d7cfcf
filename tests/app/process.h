#pragma once
// Running a command as a separate process, for the tests that drive the real executable.
#include <filesystem>
#include <string>

namespace testsupport {

struct ProcessRun {
  int status = -1;  // the exit code, or 128 + the signal that ended it
  std::string out;  // standard output and standard error, interleaved
};

// Runs `command` through /bin/sh (exec'd, so signals reach the program itself). With
// `signalWhenExists`, SIGTERM goes to the process once that file exists and 100 ms have passed
// (a few frames into a run), or after ten seconds.
ProcessRun runCommand(const std::string& command, const std::filesystem::path& signalWhenExists = {});

}  // namespace testsupport
