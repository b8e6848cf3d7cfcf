#pragma once
// Checked reading of command-line values: every number the executable takes goes through
// parseNumber, and every value quoted back in a message goes through printable, so hostile input
// (huge, signed, empty, binary, very long) gives one refusal line and never an abort.
#include <charconv>
#include <concepts>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace app {

// A whole decimal number in [min, max]: ASCII digits, with a leading '-' only for a signed type.
// No '+', spaces, fraction, exponent or base prefix. Empty for anything else, including a value
// too big for T.
template <std::integral T>
std::optional<T> parseNumber(std::string_view text, T min = std::numeric_limits<T>::min(),
                             T max = std::numeric_limits<T>::max()) {
  T value{};
  const char* end = text.data() + text.size();
  const auto [stop, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc{} || stop != end || value < min || value > max) return std::nullopt;
  return value;
}

// `text` made fit for a one-line message: control bytes and bytes outside ASCII written as \xNN,
// cut after `limit` bytes with "...".
std::string printable(std::string_view text, std::size_t limit = 40);

}  // namespace app
