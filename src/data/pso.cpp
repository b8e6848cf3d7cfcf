#include "data/pso.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <system_error>

namespace data::pso {
namespace {

void putInt32(std::vector<std::uint8_t>& out, std::int32_t v) {
  auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}

// A bounds-checked cursor over the input; every read says whether the bytes were there.
class Cursor {
 public:
  explicit Cursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::size_t remaining() const { return bytes_.size() - pos_; }

  bool byte(std::uint8_t& v) {
    if (remaining() < 1) return false;
    v = bytes_[pos_++];
    return true;
  }

  bool int32(std::int32_t& v) {
    if (remaining() < 4) return false;
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(bytes_[pos_ + i]) << (8 * i);
    pos_ += 4;
    v = static_cast<std::int32_t>(u);
    return true;
  }

  // The 7-bit variable-length length prefix: at most five bytes, value at most 2^31 - 1.
  bool lengthPrefix(std::uint32_t& v, std::string& error) {
    v = 0;
    for (int i = 0; i < 5; ++i) {
      std::uint8_t b = 0;
      if (!byte(b)) {
        error = "the text's length prefix is cut short";
        return false;
      }
      v |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
      if ((b & 0x80) == 0) {
        if (i == 4 && b > 0x07) break;  // more than 31 bits
        return true;
      }
    }
    error = "the text's length prefix is longer than 31 bits";
    return false;
  }

  std::string_view take(std::size_t n) {
    std::string_view s(reinterpret_cast<const char*>(bytes_.data() + pos_), n);
    pos_ += n;
    return s;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

ReadResult refuse(std::string why) {
  ReadResult r;
  r.error = std::move(why);
  return r;
}

}  // namespace

std::vector<std::uint8_t> write(std::string_view text) {
  if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
    throw std::length_error("a serialized text is limited to 2^31 - 1 bytes");
  std::vector<std::uint8_t> out;
  out.reserve(text.size() + 17 + 5 + 1 + 5);
  out.push_back(kHeaderRecord);
  putInt32(out, kRootId);
  putInt32(out, kHeaderId);
  putInt32(out, kMajorVersion);
  putInt32(out, kMinorVersion);
  out.push_back(kStringRecord);
  putInt32(out, kRootId);
  auto n = static_cast<std::uint32_t>(text.size());
  do {
    std::uint8_t b = n & 0x7F;
    n >>= 7;
    if (n != 0) b |= 0x80;
    out.push_back(b);
  } while (n != 0);
  out.insert(out.end(), text.begin(), text.end());
  out.push_back(kMessageEndRecord);
  return out;
}

ReadResult read(std::span<const std::uint8_t> bytes) {
  Cursor in(bytes);
  std::uint8_t record = 0;
  if (!in.byte(record)) return refuse("the file is empty");
  if (record != kHeaderRecord) return refuse("the file does not start with a serialization header");
  std::int32_t rootId = 0, headerId = 0, major = 0, minor = 0;
  if (!in.int32(rootId) || !in.int32(headerId) || !in.int32(major) || !in.int32(minor))
    return refuse("the serialization header is cut short");
  if (major != kMajorVersion || minor != kMinorVersion)
    return refuse("the serialization header has version " + std::to_string(major) + "." +
                  std::to_string(minor) + ", not 1.0");
  if (rootId <= 0) return refuse("the serialization header names no root object");

  if (!in.byte(record)) return refuse("the file ends after the serialization header");
  if (record != kStringRecord)
    return refuse("the root record is not a string (record type " + std::to_string(record) + ")");
  std::int32_t objectId = 0;
  if (!in.int32(objectId)) return refuse("the string record is cut short");
  if (objectId != rootId) return refuse("the string is not the root object");
  std::uint32_t length = 0;
  std::string error;
  if (!in.lengthPrefix(length, error)) return refuse(error);
  // Checked before anything is allocated: the text must fit in what is left of the buffer.
  if (length > in.remaining())
    return refuse("the text's length (" + std::to_string(length) + " bytes) runs past the end of the file");
  std::string_view text = in.take(length);
  if (!validUtf8(text)) return refuse("the text is not valid UTF-8");
  if (!in.byte(record) || record != kMessageEndRecord) return refuse("the message-end record is missing");
  if (in.remaining() != 0)
    return refuse(std::to_string(in.remaining()) + " bytes follow the message-end record");

  ReadResult r;
  r.ok = true;
  r.text.assign(text);
  return r;
}

bool validUtf8(std::string_view text) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t n = text.size(), i = 0;
  while (i < n) {
    unsigned char c = s[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t len = 0;
    std::uint32_t cp = 0, min = 0;
    if (c >= 0xC2 && c <= 0xDF) {
      len = 2, cp = c & 0x1F, min = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3, cp = c & 0x0F, min = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4, cp = c & 0x07, min = 0x10000;
    } else {
      return false;  // a continuation byte, an overlong lead (C0, C1) or a lead past U+10FFFF
    }
    if (n - i < len) return false;
    for (std::size_t k = 1; k < len; ++k) {
      if ((s[i + k] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (s[i + k] & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += len;
  }
  return true;
}

bool writeFile(const std::string& path, std::string_view text, std::string* error) {
  std::vector<std::uint8_t> bytes;
  try {
    bytes = write(text);
  } catch (const std::length_error& e) {
    if (error) *error = e.what();
    return false;
  }
  std::string tmp = path + ".tmp";
  {
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    if (!f) {
      if (error) *error = "cannot create " + tmp;
      return false;
    }
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    f.flush();
    if (!f) {
      if (error) *error = "cannot write " + tmp;
      std::error_code ec;
      std::filesystem::remove(tmp, ec);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    if (error) *error = "cannot replace " + path + ": " + ec.message();
    std::filesystem::remove(tmp, ec);
    return false;
  }
  return true;
}

ReadResult readFile(const std::string& path) {
  std::error_code ec;
  auto size = std::filesystem::file_size(path, ec);
  if (ec) return refuse("cannot read " + path + ": " + ec.message());
  std::ifstream f(path, std::ios::binary);
  if (!f) return refuse("cannot open " + path);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  f.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A file that shrank while being read is judged on what was actually read.
  bytes.resize(static_cast<std::size_t>(f.gcount()));
  return read(bytes);
}

}  // namespace data::pso
