#pragma once
// Content errors: content that breaks an invariant (an index past an array's end, a missing
// required part). The engine catches them around every callback, logs the object, component and
// reason, and goes on with the frame.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>

namespace engine {

class ContentError : public std::runtime_error {
 public:
  explicit ContentError(const std::string& what) : std::runtime_error(what) {}
};

[[noreturn]] inline void contentFail(const std::string& what) { throw ContentError(what); }

inline void contentCheck(bool ok, const std::string& what) {
  if (!ok) contentFail(what);
}

// Checked element access: an index outside [0, size) is a content error, never undefined behaviour.
template <class Vec>
auto& at(Vec& v, long long index, const char* what = "array") {
  if (index < 0 || static_cast<std::size_t>(index) >= v.size())
    contentFail(fmt::format("index {} is outside {} of length {}", index, what, v.size()));
  return v[static_cast<std::size_t>(index)];
}

}  // namespace engine
