// Fuzzes the ".pso" reader: any input is either refused with a reason or yields a valid UTF-8 text
// no longer than the input, which writes back to a stream the reader accepts with the same text.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "data/pso.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  data::pso::ReadResult r = data::pso::read(std::span<const std::uint8_t>(data, size));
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
