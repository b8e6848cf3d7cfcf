#pragma once
// Named operations: one table per class maps names to its member functions, and serves both
// messages sent by name to a scene object (zero or one argument, to each component whose class
// lists the name) and timed calls by name (Component::invoke("Name", delay)).
//
//   class LevelManager : public engine::Component {
//     const engine::MessageTableBase* messageTable() const override {
//       static const engine::MessageTable<LevelManager> table{
//           {"PreyDeath", &LevelManager::PreyDeath},
//           {"SetIndex", &LevelManager::SetIndex}};  // void SetIndex(int)
//       return &table;
//     }
//   };
//
// A class that adds operations to those of its base class names the base's table first:
//   static const engine::MessageTable<Gun> table{Weapon::messageTable(), {{"Reload", &Gun::Reload}}};
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>

namespace engine {

class Component;

// The optional argument. A handler that takes an argument receives its value converted (a whole
// number to a decimal and back); a missing or unconvertible argument reads as the type's zero.
struct MessageArg {
  std::variant<std::monostate, int, float, bool, std::string> value;

  MessageArg() = default;
  MessageArg(int v) : value(v) {}
  MessageArg(float v) : value(v) {}
  MessageArg(double v) : value(static_cast<float>(v)) {}
  MessageArg(bool v) : value(v) {}
  MessageArg(std::string v) : value(std::move(v)) {}
  MessageArg(const char* v) : value(std::string(v)) {}

  bool empty() const { return value.index() == 0; }
  int asInt() const;
  float asFloat() const;
  bool asBool() const { return asInt() != 0; }
  std::string asString() const;
};

class MessageTableBase {
 public:
  using Handler = std::function<void(Component&, const MessageArg&)>;
  virtual ~MessageTableBase() = default;
  // The handler of `name` (this class's, else its base table's), or nullptr. Tables are static, so
  // the handler outlives any component that uses it.
  virtual const Handler* find(std::string_view name) const = 0;
  // Runs the handler of `name` on `target`; returns whether the name is in the table.
  bool dispatch(Component& target, std::string_view name, const MessageArg& arg) const {
    const Handler* h = find(name);
    if (h) (*h)(target, arg);
    return h != nullptr;
  }
};

template <class T>
class MessageTable final : public MessageTableBase {
 public:
  using TypedHandler = std::function<void(T&, const MessageArg&)>;

  struct Entry {
    std::string name;
    TypedHandler handler;
    Entry(std::string n, void (T::*f)())
        : name(std::move(n)), handler([f](T& t, const MessageArg&) { (t.*f)(); }) {}
    Entry(std::string n, void (T::*f)(int))
        : name(std::move(n)), handler([f](T& t, const MessageArg& a) { (t.*f)(a.asInt()); }) {}
    Entry(std::string n, void (T::*f)(float))
        : name(std::move(n)), handler([f](T& t, const MessageArg& a) { (t.*f)(a.asFloat()); }) {}
    Entry(std::string n, void (T::*f)(bool))
        : name(std::move(n)), handler([f](T& t, const MessageArg& a) { (t.*f)(a.asBool()); }) {}
    Entry(std::string n, void (T::*f)(std::string))
        : name(std::move(n)), handler([f](T& t, const MessageArg& a) { (t.*f)(a.asString()); }) {}
    Entry(std::string n, TypedHandler h) : name(std::move(n)), handler(std::move(h)) {}
  };

  MessageTable(std::initializer_list<Entry> entries) : MessageTable(nullptr, entries) {}
  // `base` (the base class's table, may be null) answers the names this one lacks.
  MessageTable(const MessageTableBase* base, std::initializer_list<Entry> entries) : base_(base) {
    for (auto& e : entries)
      handlers_.emplace(e.name,
                        [h = e.handler](Component& c, const MessageArg& a) { h(static_cast<T&>(c), a); });
  }

  const Handler* find(std::string_view name) const override {
    auto it = handlers_.find(name);
    if (it != handlers_.end()) return &it->second;
    return base_ ? base_->find(name) : nullptr;
  }

 private:
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  const MessageTableBase* base_;
  std::unordered_map<std::string, Handler, NameHash, std::equal_to<>> handlers_;
};

}  // namespace engine
