/*
 * Checks web addresses, records the accepted ones and, when launching is on, starts a browser
 * opener as a child process. Process ids gather in children_ until a non-blocking check at frame
 * end or destruction collects the finished ones. Quitting and quality calls pass on to the engine
 * and its QualitySettings service.
 */
#include "engine/device/device.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>

#include "engine/core/log.h"
#include "engine/render/quality.h"

extern char** environ;

namespace engine {

Device::Device(Engine& engine) : engine_(&engine) {}

Device::~Device() { reapChildren(false); }

bool Device::isWebAddress(std::string_view url) {
  auto startsWith = [&](std::string_view prefix) {
    if (url.size() < prefix.size()) return false;
    // Only the address side is lowered, so the prefixes passed in must be lower case.
    for (std::size_t i = 0; i < prefix.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
    return true;
  };
  std::size_t rest = 0;
  if (startsWith("https://"))
    rest = 8;
  else if (startsWith("http://"))
    rest = 7;
  else
    return false;
  for (char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
  // A host must follow the scheme.
  std::string_view host = url.substr(rest);
  host = host.substr(0, host.find_first_of("/?#"));
  return !host.empty() && host.front() != '@' && host.front() != ':';
}

bool Device::openUrl(std::string_view url) {
  if (!isWebAddress(url)) {
    log::warning("Refused to open \"{}\": not a web address", url);
    return false;
  }
  opened_.emplace_back(url);
  if (launch_) launch(opened_.back());
  return true;
}

void Device::launch(const std::string& url) {
  // The address goes to the opener as one argument; nothing is parsed by a shell.
  std::string program = "xdg-open";
  std::vector<char*> argv = {program.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  // posix_spawnp returns the error number itself, and pid is usable only when that is 0.
  int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  if (rc != 0) {
    log::warning("Could not start the web browser for \"{}\"", url);
    return;
  }
  children_.push_back(pid);
}

void Device::reapChildren(bool wait) {
  auto done = [&](int pid) {
    int status = 0;
    // With WNOHANG, 0 means the child still runs; a process id or -1 drops the entry.
    return waitpid(pid, &status, wait ? 0 : WNOHANG) != 0;
  };
  children_.erase(std::remove_if(children_.begin(), children_.end(), done), children_.end());
}

void Device::endFrame() {
  if (!children_.empty()) reapChildren(false);
}

void Device::quit() {
  engine_->quit();
  engine_->requestQuit();
}

int Device::qualityLevel() const { return engine_->service<QualitySettings>().qualityLevel(); }

void Device::setQualityLevel(int level, bool applyExpensiveChanges) {
  engine_->service<QualitySettings>().setQualityLevel(level, applyExpensiveChanges);
}

std::vector<std::string> Device::qualityNames() const { return engine_->service<QualitySettings>().names(); }

}  // namespace engine
