/*
 * Writes game events as JSON lines to a local file, gated by a stored preference and by a handle
 * that exists only after a successful check. Requests for that check wait in a queue until
 * beginFrame, which runs one check for the whole batch, creates the handle if there is none, then
 * answers the owners still alive. The check and the writes open the file through the same routine,
 * so both apply the same conditions to it.
 */
#include "platform/analytics_client.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/log.h"
#include "engine/storage/storage.h"

namespace platform {

namespace fs = std::filesystem;

namespace {
std::string utcNow() {
  auto now = std::chrono::system_clock::now();
  std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buf;
}

// Opens the event file for appending, refusing a link planted in its place (it could lead the lines
// out of the data folder).
bool openEvents(const fs::path& file, std::ofstream& out, std::string& why) {
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  if (ec) return why = "cannot create " + file.parent_path().string() + ": " + ec.message(), false;
  // Looks at the entry itself, not at what a link points to; a file that does not exist yet is no
  // link, and the open below creates it.
  if (fs::is_symlink(fs::symlink_status(file, ec))) return why = file.string() + " is a link", false;
  out.open(file, std::ios::app);
  if (!out) return why = "cannot open " + file.string(), false;
  return true;
}
}  // namespace

std::string AnalyticsClient::filePath() const {
  // The stores' file sits in the data folder, so its folder is the data folder (the default one when
  // the engine names none).
  fs::path store = engine_.service<engine::Storage>().path();
  return (store.parent_path() / kFileName).string();
}

bool AnalyticsClient::enabled() const {
  return engine_.service<engine::Storage>().prefs().getInt(kEnabledKey, 1) != 0;
}

void AnalyticsClient::setEnabled(bool on) {
  engine_.service<engine::Storage>().prefs().setInt(kEnabledKey, on ? 1 : 0);
  if (!on) app_.reset();
  // Switched back on after a check this run: the client is ready again at once.
  if (on && checked_ && !app_ && check() == DependencyStatus::Available) ready();
}

void AnalyticsClient::ready() {
  // The handle must be set first, since logEvent drops everything without one. Each new handle
  // logs its own session_start, so switching off and on again can give a second one in the same
  // run.
  app_ = std::make_shared<AnalyticsApp>();
  logEvent("session_start");
}

void AnalyticsClient::checkAndFixDependenciesAsync(engine::Component& owner,
                                                   std::function<void(DependencyStatus)> done) {
  pending_.push_back({owner.weakSelf(), std::move(done)});
}

DependencyStatus AnalyticsClient::check() {
  if (!enabled()) return DependencyStatus::UnavailableDisabled;
  std::ofstream out;
  std::string why;
  if (!openEvents(filePath(), out, why)) {
    engine::log::debug("analytics: {}", why);
    return DependencyStatus::UnavailableOther;
  }
  return DependencyStatus::Available;
}

void AnalyticsClient::beginFrame() {
  if (pending_.empty()) return;
  // Taking the queue out first lets a callback ask for another check: it joins the next batch
  // instead of growing the list being walked.
  auto pending = std::move(pending_);
  pending_.clear();
  DependencyStatus status = check();
  checked_ = true;
  if (status == DependencyStatus::Available && !app_) ready();
  for (auto& p : pending) {
    auto owner = p.owner.lock();
    if (!owner || owner->destroyed() || !p.done) continue;
    engine_.guard(owner.get(), "analytics dependency check", [&] { p.done(status); });
  }
}

void AnalyticsClient::logEvent(std::string_view name, const Params& params) {
  if (!app_ || !enabled()) return;
  nlohmann::json line{{"time", utcNow()}, {"event", std::string(name)}, {"params", nlohmann::json::object()}};
  // A repeated key keeps its last value that is not empty: a=1, a=2, then an empty a leaves "2".
  for (const auto& [key, value] : params)
    if (!value.empty()) line["params"][key] = value;
  std::ofstream out;
  std::string why;
  if (openEvents(filePath(), out, why)) {
    out << line.dump() << '\n';
    // Flushing makes a failed write show here, while it can still be reported, not in the stream's
    // destructor.
    if (out.flush()) return;
    why = "cannot write " + filePath();
  }
  if (!writeWarned_) engine::log::warning("analytics: {}; events are not kept", why);
  writeWarned_ = true;
}

}  // namespace platform
