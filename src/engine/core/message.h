#pragma once
// Messages by name: a scene object forwards a named message with zero or one argument to each of
// its components whose class lists that name in its handler table.
//
//   class LevelManager : public engine::Component {
//     const engine::MessageTableBase* messageTable() const override {
//       static const engine::MessageTable<LevelManager> table{
//           {"PreyDeath", &LevelManager::PreyDeath},
//           {"SetIndex", &LevelManager::SetIndex}};  // void SetIndex(int)
//       return &table;
//     }
//   };
#include <functional>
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
  virtual ~MessageTableBase() = default;
  // Returns whether the name is in the table (and so was handled).
  virtual bool dispatch(Component& target, std::string_view name, const MessageArg& arg) const = 0;
};

template <class T>
class MessageTable final : public MessageTableBase {
 public:
  using Handler = std::function<void(T&, const MessageArg&)>;

  struct Entry {
    std::string name;
    Handler handler;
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
    Entry(std::string n, Handler h) : name(std::move(n)), handler(std::move(h)) {}
  };

  MessageTable(std::initializer_list<Entry> entries) {
    for (auto& e : entries) handlers_.emplace(e.name, e.handler);
  }

  bool dispatch(Component& target, std::string_view name, const MessageArg& arg) const override {
    auto it = handlers_.find(std::string(name));
    if (it == handlers_.end()) return false;
    it->second(static_cast<T&>(target), arg);
    return true;
  }

 private:
  std::unordered_map<std::string, Handler> handlers_;
};

}  // namespace engine
