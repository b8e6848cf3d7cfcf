// Fuzzes the ".pso" reader: any input is either refused with a reason or yields a valid UTF-8 text
// no longer than the input, which writes back to a stream the reader accepts with the same text.
// The file reader, which looks at the head before it reads the rest, judges every input the same.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "data/pso.h"

namespace {

// The same bytes read back through a file (an anonymous one, seen through /proc).
data::pso::ReadResult readAsFile(const std::uint8_t* data, std::size_t size) {
  static const int fd = memfd_create("fuzz_pso", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size))
    std::abort();
  return data::pso::readFile("/proc/self/fd/" + std::to_string(fd));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  data::pso::ReadResult r = data::pso::read(std::span<const std::uint8_t>(data, size));
  data::pso::ReadResult file = readAsFile(data, size);
  if (file.ok != r.ok || file.text != r.text || file.error != r.error) std::abort();
  if (!r.ok) {
    if (r.error.empty() || !r.text.empty()) std::abort();
    return 0;
  }
  if (r.text.size() + 24 > size) std::abort();  // 17 header, 5 string record, 1 length, 1 end
  if (!data::pso::validUtf8(r.text)) std::abort();
  auto again = data::pso::read(data::pso::write(r.text));
  if (!again.ok || again.text != r.text) std::abort();
  return 0;
}
