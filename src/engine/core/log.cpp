/*
 * Sends engine log lines through one spdlog logger to a stderr console and to any live captures.
 * The logger, its console sink, the once-only keys and the capture count sit in one shared state
 * built on first use. The logger's own level depends on the console level and on whether a capture
 * exists, so code that changes either must call refreshLevel() afterwards.
 */
#include "engine/core/log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <mutex>
#include <set>

namespace engine::log {
namespace {

spdlog::level::level_enum toSpd(Level level) {
  switch (level) {
    case Level::Debug: return spdlog::level::debug;
    case Level::Info: return spdlog::level::info;
    case Level::Warning: return spdlog::level::warn;
    case Level::Error: return spdlog::level::err;
  }
  return spdlog::level::info;
}

Level fromSpd(spdlog::level::level_enum level) {
  switch (level) {
    case spdlog::level::trace:
    case spdlog::level::debug: return Level::Debug;
    case spdlog::level::info: return Level::Info;
    case spdlog::level::warn: return Level::Warning;
    // Anything above a warning, critical included, is folded into Error.
    default: return Level::Error;
  }
}

class CaptureSink final : public spdlog::sinks::base_sink<std::mutex> {
 public:
  std::vector<Line> lines;

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    // The payload is only a view valid during this call, so it is copied. It is the bare message
    // without the "[%l]" prefix, and base_sink holds its mutex while this runs.
    lines.push_back({fromSpd(msg.level), std::string(msg.payload.data(), msg.payload.size())});
  }
  void flush_() override {}
};

struct State {
  std::shared_ptr<spdlog::logger> logger;
  std::shared_ptr<spdlog::sinks::sink> console;
  // The transparent comparator lets find() take a string_view without building a string.
  std::set<std::string, std::less<>> once;
  int captures = 0;

  State() {
    console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    console->set_level(spdlog::level::info);
    logger = std::make_shared<spdlog::logger>("longshot", console);
    logger->set_pattern("[%l] %v");
    refreshLevel();
  }
  // The logger lets through the lowest level any destination takes (captures take every line),
  // so lines below it are dropped before they are formatted.
  void refreshLevel() { logger->set_level(captures > 0 ? spdlog::level::debug : console->level()); }
};

State& state() {
  static State s;
  return s;
}

}  // namespace

// The message is passed as an argument, not as the format, so braces inside it are printed as they
// are.
void write(Level level, std::string_view message) { state().logger->log(toSpd(level), "{}", message); }

bool enabled(Level level) { return state().logger->should_log(toSpd(level)); }

void warningOnce(std::string_view key, std::string_view message) {
  auto& once = state().once;
  if (once.find(key) != once.end()) return;
  // The key is used up even if no destination takes warnings at that moment.
  once.emplace(key);
  write(Level::Warning, message);
}

void resetOnce() { state().once.clear(); }

void setConsoleLevel(Level level) {
  state().console->set_level(toSpd(level));
  state().refreshLevel();
}

struct Capture::Impl {
  std::shared_ptr<CaptureSink> sink = std::make_shared<CaptureSink>();
};

Capture::Capture() : impl_(std::make_unique<Impl>()) {
  // The sink list has no lock of its own, so captures must not begin or end while another thread
  // is logging.
  state().logger->sinks().push_back(impl_->sink);
  ++state().captures;
  state().refreshLevel();
}

Capture::~Capture() {
  auto& sinks = state().logger->sinks();
  // Removes this capture's sink by identity, so overlapping captures may end in any order; the
  // count keeps debug lines enabled until the last one is gone.
  sinks.erase(std::remove(sinks.begin(), sinks.end(), impl_->sink), sinks.end());
  --state().captures;
  state().refreshLevel();
}

const std::vector<Line>& Capture::lines() const { return impl_->sink->lines; }

bool Capture::contains(std::string_view text) const {
  return std::any_of(lines().begin(), lines().end(),
                     [&](const Line& l) { return l.text.find(text) != std::string::npos; });
}

int Capture::count(Level level) const {
  return static_cast<int>(
      std::count_if(lines().begin(), lines().end(), [&](const Line& l) { return l.level == level; }));
}

int Capture::count(Level level, std::string_view text) const {
  return static_cast<int>(std::count_if(lines().begin(), lines().end(), [&](const Line& l) {
    return l.level == level && l.text.find(text) != std::string::npos;
  }));
}

void Capture::clear() { impl_->sink->lines.clear(); }

}  // namespace engine::log
