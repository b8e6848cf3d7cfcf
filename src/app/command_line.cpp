/*
 * Escapes text byte by byte; `limit` counts input bytes, so at 40 the result can reach 163
 * characters.
 */
#include "app/command_line.h"

#include <fmt/format.h>

namespace app {

std::string printable(std::string_view text, std::size_t limit) {
  std::string out;
  for (std::size_t i = 0; i < text.size() && i < limit; ++i) {
    // Where char is signed, bytes from 0x80 up would otherwise be negative.
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte >= 0x7f)
      out += fmt::format("\\x{:02x}", byte);
    else
      out += static_cast<char>(byte);
  }
  if (text.size() > limit) out += "...";
  return out;
}

}  // namespace app
