#pragma once
// A list of listeners that a UI control calls (a click, a changed value). Listeners added or
// removed while the list runs take effect from the next call.
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Listeners {
 public:
  using Fn = std::function<void(Args...)>;
  // Returns an id for remove().
  int add(Fn fn) {
    entries_.push_back({nextId_, std::move(fn)});
    return nextId_++;
  }
  void remove(int id) {
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
  }
  void clear() { entries_.clear(); }
  int count() const { return static_cast<int>(entries_.size()); }
  bool empty() const { return entries_.empty(); }
  void invoke(Args... args) const {
    auto copy = entries_;
    for (const Entry& e : copy)
      if (e.fn) e.fn(args...);
  }

 private:
  struct Entry {
    int id;
    Fn fn;
  };
  std::vector<Entry> entries_;
  int nextId_ = 1;
};

}  // namespace engine
