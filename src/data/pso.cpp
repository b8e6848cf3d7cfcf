#include "data/pso.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <stdexcept>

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

bool fail(std::string& error, std::string why) {
  error = std::move(why);
  return false;
}

// The header record, the string record's head and the text's length prefix: everything before
// the text. Leaves `in` at the text's first byte.
bool readHead(Cursor& in, std::uint32_t& length, std::string& error) {
  std::uint8_t record = 0;
  if (!in.byte(record)) return fail(error, "the file is empty");
  if (record != kHeaderRecord) return fail(error, "the file does not start with a serialization header");
  std::int32_t rootId = 0, headerId = 0, major = 0, minor = 0;
  if (!in.int32(rootId) || !in.int32(headerId) || !in.int32(major) || !in.int32(minor))
    return fail(error, "the serialization header is cut short");
  if (major != kMajorVersion || minor != kMinorVersion)
    return fail(error, "the serialization header has version " + std::to_string(major) + "." +
                           std::to_string(minor) + ", not 1.0");
  if (rootId <= 0) return fail(error, "the serialization header names no root object");

  if (!in.byte(record)) return fail(error, "the file ends after the serialization header");
  if (record != kStringRecord)
    return fail(error, "the root record is not a string (record type " + std::to_string(record) + ")");
  std::int32_t objectId = 0;
  if (!in.int32(objectId)) return fail(error, "the string record is cut short");
  if (objectId != rootId) return fail(error, "the string is not the root object");
  return in.lengthPrefix(length, error);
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
  std::uint32_t length = 0;
  std::string error;
  if (!readHead(in, length, error)) return refuse(error);
  // Checked before anything is allocated: the text must fit in what is left of the buffer.
  if (length > in.remaining())
    return refuse("the text's length (" + std::to_string(length) + " bytes) runs past the end of the file");
  std::string_view text = in.take(length);
  if (!validUtf8(text)) return refuse("the text is not valid UTF-8");
  std::uint8_t record = 0;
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

namespace {

// A file descriptor closed when it goes.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  // Closes now and says whether the close went well (it can report a failed write).
  bool close() {
    int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

std::string lastError() { return std::strerror(errno); }

bool writeAll(int fd, const std::vector<std::uint8_t>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Reads up to `want` bytes from `offset` on; returns what was there (less at the end of the file).
bool readAt(int fd, std::vector<std::uint8_t>& out, std::size_t offset, std::size_t want) {
  out.resize(offset + want);
  std::size_t done = 0;
  while (done < want) {
    ssize_t n = ::pread(fd, out.data() + offset + done, want - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  out.resize(offset + done);
  return true;
}

// Makes the rename durable: the folder's entry is what a crash would otherwise lose.
bool syncFolder(const std::filesystem::path& folder) {
  Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  return dir.get() >= 0 && ::fsync(dir.get()) == 0;
}

bool failWrite(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return false;
}

}  // namespace

bool writeFile(const std::string& path, std::string_view text, std::string* error) {
  std::vector<std::uint8_t> bytes;
  try {
    bytes = write(text);
  } catch (const std::length_error& e) {
    return failWrite(error, e.what());
  }
  // A fresh, uniquely named sibling created exclusively: nothing planted at a known name (a link
  // above all) is ever opened, and the old file stays whole until the rename.
  std::string tmp = path + ".XXXXXX";
  Fd fd(::mkostemp(tmp.data(), O_CLOEXEC));
  if (fd.get() < 0)
    return failWrite(error, "cannot create a temporary file beside " + path + ": " + lastError());
  if (!writeAll(fd.get(), bytes) || ::fsync(fd.get()) != 0 || !fd.close()) {
    std::string why = "cannot write " + tmp + ": " + lastError();
    ::unlink(tmp.c_str());
    return failWrite(error, why);
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    std::string why = "cannot replace " + path + ": " + lastError();
    ::unlink(tmp.c_str());
    return failWrite(error, why);
  }
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (!syncFolder(folder.empty() ? "." : folder))
    return failWrite(error, "wrote " + path + " but cannot flush its folder: " + lastError());
  return true;
}

ReadResult readFile(const std::string& path) {
  // Not blocking: a pipe planted under the file's name is refused below instead of waited on.
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (fd.get() < 0) return refuse("cannot open " + path + ": " + lastError());
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return refuse("cannot read " + path + ": " + lastError());
  if (!S_ISREG(st.st_mode)) return refuse(path + " is not a regular file");
  const auto size = static_cast<std::uint64_t>(st.st_size);

  // The head first: a file that does not start as one serialized string is refused for that,
  // whatever its size, and nothing of the size of the file is allocated before it is checked.
  std::vector<std::uint8_t> bytes;
  if (!readAt(fd.get(), bytes, 0, kHeadBytes)) return refuse("cannot read " + path + ": " + lastError());
  Cursor head(bytes);
  std::uint32_t length = 0;
  std::string error;
  if (!readHead(head, length, error)) return refuse(error);
  if (size > kMaxFileBytes)
    return refuse("the file is " + std::to_string(size) + " bytes, more than the " +
                  std::to_string(kMaxFileBytes >> 20) + " MiB a saved file may hold");
  const std::size_t have = bytes.size();
  if (!readAt(fd.get(), bytes, have, static_cast<std::size_t>(size) - std::min<std::size_t>(have, size)))
    return refuse("cannot read " + path + ": " + lastError());
  // A file that changed size while being read is judged on what was actually read.
  return read(bytes);
}

}  // namespace data::pso
