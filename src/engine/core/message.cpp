/*
 * Converts a message's argument to the type its handler takes, so sender and handler need not
 * agree on one. Each conversion tests the stored alternatives in turn and ends in the type's zero
 * when none fits.
 */
#include "engine/core/message.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace engine {

namespace {
// Out-of-range values saturate (a float past int's range is undefined behaviour to convert).
int saturate(double d) {
  // NaN fails both limit tests below as well, so it has to leave before the cast.
  if (!(d == d)) return 0;
  if (d >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (d <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(d);
}
}  // namespace

int MessageArg::asInt() const {
  if (auto* i = std::get_if<int>(&value)) return *i;
  // An infinity gives 0 rather than a limit, while a finite 3e9f saturates to 2147483647.
  if (auto* f = std::get_if<float>(&value)) return std::isinf(*f) ? 0 : saturate(*f);
  if (auto* b = std::get_if<bool>(&value)) return *b ? 1 : 0;
  // Parsing stops at the first character that is no digit: "12.7" gives 12, "abc" gives 0.
  if (auto* s = std::get_if<std::string>(&value))
    return saturate(static_cast<double>(std::strtoll(s->c_str(), nullptr, 10)));
  return 0;
}

float MessageArg::asFloat() const {
  if (auto* f = std::get_if<float>(&value)) return *f;
  if (auto* s = std::get_if<std::string>(&value)) return std::strtof(s->c_str(), nullptr);
  return static_cast<float>(asInt());
}

std::string MessageArg::asString() const {
  if (auto* s = std::get_if<std::string>(&value)) return *s;
  if (auto* i = std::get_if<int>(&value)) return std::to_string(*i);
  if (auto* f = std::get_if<float>(&value)) return std::to_string(*f);
  if (auto* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
  return {};
}

}  // namespace engine
