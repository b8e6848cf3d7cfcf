#pragma once
// Weak references: a handle to a scene object, component or asset that reads empty once its
// target is destroyed. Test it like a pointer; never keep the raw pointer across frames.
// Using an empty reference through * or -> raises a content error naming the type (the engine's
// guard around the callback logs it and goes on); get() returns nullptr instead.
#include <memory>
#include <typeinfo>

namespace engine {
namespace detail {
[[noreturn]] void failEmptyRef(const std::type_info& type);
}

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(const std::shared_ptr<T>& p) : p_(p) {}
  Ref(std::weak_ptr<T> p) : p_(std::move(p)) {}
  // Any object the engine owns (scene objects, components, assets) converts from its pointer.
  Ref(T* p) {
    if (p) p_ = std::static_pointer_cast<T>(p->weakSelf().lock());
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : p_(std::static_pointer_cast<T>(other.weak().lock())) {}

  T* get() const { return p_.lock().get(); }
  T* operator->() const { return checked(); }
  T& operator*() const { return *checked(); }
  explicit operator bool() const { return !p_.expired(); }
  bool empty() const { return p_.expired(); }
  void reset() { p_.reset(); }
  const std::weak_ptr<T>& weak() const { return p_; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.empty(); }

 private:
  T* checked() const {
    T* p = get();
    if (!p) detail::failEmptyRef(typeid(T));
    return p;
  }
  std::weak_ptr<T> p_;
};

// Dynamic cast between references (empty when the target is not a U).
template <class U, class T>
Ref<U> refCast(const Ref<T>& r) {
  return Ref<U>(std::dynamic_pointer_cast<U>(r.weak().lock()));
}

}  // namespace engine
