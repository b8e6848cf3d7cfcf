#pragma once
// The ".pso" file form: one text serialized as the single-string MS-NRBF stream (header record,
// string record with object id 1 and a length-prefixed UTF-8 text, message-end record).
//
// The reader accepts exactly that stream and nothing else (version 1.0, the string being the root
// object, well-formed UTF-8, nothing after the end record): anything else is refused with a reason.
// It never reads past the buffer and allocates nothing before the text's length is known to fit.
// Texts up to 2^31 - 1 bytes; the writer expects UTF-8 (the reader refuses anything else).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace data::pso {

// The stream's constants (all integers are little-endian int32 on disk).
inline constexpr std::uint8_t kHeaderRecord = 0x00;
inline constexpr std::uint8_t kStringRecord = 0x06;
inline constexpr std::uint8_t kMessageEndRecord = 0x0B;
inline constexpr std::int32_t kRootId = 1;
inline constexpr std::int32_t kHeaderId = -1;
inline constexpr std::int32_t kMajorVersion = 1;
inline constexpr std::int32_t kMinorVersion = 0;
// What comes before the text: header record (17 bytes), string record head (5), length prefix (1-5).
inline constexpr std::size_t kHeadBytes = 17 + 5 + 5;
// The largest file readFile accepts; the game's saved files are a few kilobytes.
inline constexpr std::uint64_t kMaxFileBytes = 64ull << 20;

struct ReadResult {
  bool ok = false;
  std::string text;   // the serialized text when ok
  std::string error;  // why the bytes were refused when not ok
};

// The whole stream for `text`. Throws std::length_error for a text of 2^31 bytes or more.
std::vector<std::uint8_t> write(std::string_view text);

// Reads one serialized string; anything else (bytes after the end record included) is refused.
ReadResult read(std::span<const std::uint8_t> bytes);

// True when `text` is well-formed UTF-8 (no overlong forms, no surrogates, at most U+10FFFF).
bool validUtf8(std::string_view text);

// Files. writeFile replaces the file durably: it writes a uniquely named sibling created
// exclusively (never following a link), flushes it, renames it over `path` (replacing a link there,
// not writing through it) and flushes the folder. Returns false with `error` set; the old file is
// then left whole.
bool writeFile(const std::string& path, std::string_view text, std::string* error);
// Reads the head first and refuses, with the reason, a file that does not start as one serialized
// string, one larger than kMaxFileBytes, anything but a regular file, and a missing or unreadable one.
ReadResult readFile(const std::string& path);

}  // namespace data::pso
