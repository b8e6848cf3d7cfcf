/*
 * Turns live scene objects into JSON and applies JSON overrides back onto them, both through each
 * component's fields() list. Going out, sceneState walks the root objects, objectStateAt recurses
 * through their children and componentState writes the fields; listFields flattens the same field
 * JSON into path and text pairs. Going in, the override functions end in applyOverridesAt, which
 * hands component values to applyFields and recurses into children through applyChildOverrides. A
 * depth counter stops both recursions at kMaxObjectDepth.
 */
#include "engine/core/scene_state.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// Reads `count` consecutive floats starting at `v`. JSON has no notation for NaN or infinity, so
// these are written as 0: {1, NaN, 3} gives [1, 0, 3].
Json floats(const float* v, int count) {
  Json a = Json::array();
  for (int i = 0; i < count; ++i) a.push_back(std::isfinite(v[i]) ? v[i] : 0.0f);
  return a;
}

Json objectStateAt(SceneObject& object, int depth) {
  const Transform& t = object.transform();
  Json o = {{"name", object.name()},
            {"tag", object.tag()},
            {"layer", object.layer()},
            {"active", object.activeSelf()}};
  // The starting object has depth 0, so depths 0 to kMaxObjectDepth - 1 are written in full. An
  // object at the limit keeps the four keys above and its child count, which ends the recursion.
  if (depth >= kMaxObjectDepth) {
    o["childrenLeftOut"] = t.childCount();
    return o;
  }
  o["position"] = floats(&t.localPosition().x, 3);
  // Reading on from the address of x relies on the components lying next to each other in memory,
  // with x first and w last, although the Quat constructor takes w first.
  o["rotation"] = floats(&t.localRotation().x, 4);
  o["scale"] = floats(&t.localScale().x, 3);
  Json components = Json::array();
  for (const auto& c : object.components())
    if (!c->destroyed()) components.push_back(componentState(*c));
  o["components"] = std::move(components);
  Json children = Json::array();
  for (Transform* child : t.children())
    if (!child->object().destroyed()) children.push_back(objectStateAt(child->object(), depth + 1));
  o["children"] = std::move(children);
  return o;
}

// One warning for a name that matches nothing, with the nearest of the names there are.
void warnUnknown(const std::string& where, const char* what, const std::string& name,
                 const std::vector<std::string>& known) {
  const std::string nearest = nearestName(name, known);
  if (nearest.empty())
    log::warning("{}: no {} '{}' (there is none); ignored", where, what, name);
  else
    log::warning("{}: no {} '{}' (nearest: '{}'); ignored", where, what, name, nearest);
}

void applyComponentOverrides(SceneObject& object, const Json& byClass, const std::string& where) {
  if (!byClass.is_object()) {
    log::warning("{}: 'components' is not an object; ignored", where);
    return;
  }
  for (const auto& [cls, values] : byClass.items()) {
    Component* target = nullptr;
    std::vector<std::string> classes;
    for (const auto& c : object.components()) {
      if (c->destroyed()) continue;
      classes.push_back(className(typeid(*c)));
      // The name compared is that of the component's actual class, so a base class name does not
      // match. The first match wins, but the loop goes on to gather the class names for the
      // warning.
      if (!target && classes.back() == cls) target = c.get();
    }
    if (target)
      applyFields(*target, values, where + " component '" + cls + "'");
    else
      warnUnknown(where, "component of class", cls, classes);
  }
}

// Declared ahead because it and applyChildOverrides call each other.
bool applyOverridesAt(SceneObject& object, const Json& overrides, const std::string& where, int depth);

// False when an override of a child (at any depth) was refused.
bool applyChildOverrides(SceneObject& object, const Json& byName, const std::string& where, int depth) {
  if (!byName.is_object()) {
    log::warning("{}: 'children' is not an object; ignored", where);
    // A malformed 'children' value counts as ignored, not refused, so the result stays true; a
    // malformed override of a single child is refused by applyOverridesAt and gives false.
    return true;
  }
  bool ok = true;
  for (const auto& [name, childOverrides] : byName.items()) {
    SceneObject* target = nullptr;
    std::vector<std::string> names;
    for (Transform* t : object.transform().children()) {
      if (t->object().destroyed()) continue;
      names.push_back(t->object().name());
      // Of several children with the same name, only the first that is not destroyed is reached.
      if (!target && names.back() == name) target = &t->object();
    }
    // The recursive call stands before `&& ok` so that it runs even after an earlier child was
    // refused; the other way round, the remaining children would be skipped.
    if (target)
      ok = applyOverridesAt(*target, childOverrides, where + "/" + name, depth + 1) && ok;
    else
      warnUnknown(where, "child", name, names);
  }
  return ok;
}

bool applyOverridesAt(SceneObject& object, const Json& overrides, const std::string& where, int depth) {
  if (!overrides.is_object()) {
    log::error("{}: the override is not a JSON object; nothing applied", where);
    return false;
  }
  // Only the part from this depth down is refused; what the levels above have applied stays
  // applied.
  if (depth >= kMaxObjectDepth) {
    log::error("{}: overrides nest more than {} objects deep; the rest is not applied", where,
               kMaxObjectDepth);
    return false;
  }
  bool ok = true;
  for (const auto& [key, value] : overrides.items()) {
    if (key == "components")
      applyComponentOverrides(object, value, where);
    else if (key == "children")
      ok = applyChildOverrides(object, value, where, depth) && ok;
    else
      log::warning("{}: unknown key '{}' (nearest: '{}'); ignored", where, key,
                   nearestName(key, {"components", "children"}));
  }
  return ok;
}

// Walks containers down to their leaves and extends the path on the way: a field "Steps" holding
// [{"Price": 10}] becomes "Steps[0]", then the entry "Steps[0].Price" with the text "10". An empty
// container is an entry of its own, since looping over it would make the field vanish from the
// list. A container at the depth limit is written whole as one text.
void flatten(const Json& v, const std::string& path, int depth, std::vector<FieldView>& out) {
  const bool empty = v.is_structured() && v.empty();
  if (v.is_object() && !empty && depth < Fields::kMaxJsonDepth) {
    for (const auto& [key, member] : v.items())
      flatten(member, path.empty() ? key : path + "." + key, depth + 1, out);
  } else if (v.is_array() && !empty && depth < Fields::kMaxJsonDepth) {
    for (std::size_t i = 0; i < v.size(); ++i)
      flatten(v[i], path + "[" + std::to_string(i) + "]", depth + 1, out);
  } else {
    // The indent of -1 keeps the text on one line. The replace handler substitutes invalid UTF-8,
    // where the default handler would throw.
    out.push_back({path, v.dump(-1, ' ', false, Json::error_handler_t::replace)});
  }
}

}  // namespace

Json componentState(Component& component) {
  return {{"class", className(typeid(component))},
          {"enabled", component.enabled()},
          {"fields", writeFields([&component](Fields& f) { component.fields(f); })}};
}

Json objectState(SceneObject& object) { return objectStateAt(object, 0); }

Json sceneState(Engine& engine) {
  Json objects = Json::array();
  for (SceneObject* root : engine.rootObjects()) objects.push_back(objectState(*root));
  return {{"scene", engine.activeScene().name},
          {"buildIndex", engine.activeScene().buildIndex},
          {"objects", std::move(objects)}};
}

// The same component.fields() call serves reading here and writing in componentState; the Fields
// object passed in decides the direction.
bool applyFields(Component& component, const Json& values, const std::string& where) {
  return readFields(
      values, [&component](Fields& f) { component.fields(f); }, where, &component.engine().assets());
}

bool applyOverrides(SceneObject& root, const Json& overrides, const std::string& where) {
  return applyOverridesAt(root, overrides, where, 0);
}

bool applyOverrides(SceneObject& root, std::string_view overrides, const std::string& where) {
  // With exceptions turned off, malformed text yields a discarded value, which is tested next.
  const Json j = Json::parse(overrides.begin(), overrides.end(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    log::error("{}: the override text is not a JSON object; nothing applied", where);
    return false;
  }
  return applyOverrides(root, j, where);
}

bool applySceneOverrides(Engine& engine, const Json& overrides, const std::string& where) {
  if (!overrides.is_object()) {
    log::error("{}: the scene override is not a JSON object; nothing applied", where);
    return false;
  }
  const std::vector<SceneObject*> roots = engine.rootObjects();
  for (const auto& [name, objectOverrides] : overrides.items()) {
    // When several roots share a name, the first one in the list takes the override.
    auto it = std::find_if(roots.begin(), roots.end(), [&](SceneObject* o) { return o->name() == name; });
    if (it != roots.end()) {
      applyOverrides(**it, objectOverrides, where + " '" + name + "'");
      continue;
    }
    std::vector<std::string> names;
    for (SceneObject* o : roots) names.push_back(o->name());
    warnUnknown(where, "root object", name, names);
  }
  return true;
}

SceneObject* instantiateWithOverrides(Engine& engine, std::string_view templateName, const Json& overrides,
                                      const Vec3& position, const Quat& rotation, Transform* parent) {
  SceneObject* root = nullptr;
  // One build around both calls makes the build inside instantiate a nested one, so the overrides
  // are in place before any onCreate runs.
  engine.build([&] {
    root = engine.instantiate(templateName, position, rotation, parent);
    if (root) applyOverrides(*root, overrides, "override of template '" + std::string(templateName) + "'");
  });
  // Tested again after the build, because the object can have been destroyed by the time it ends.
  return root && !root->destroyed() ? root : nullptr;
}

std::vector<FieldView> listFields(Component& component) {
  std::vector<FieldView> out;
  const Json values = writeFields([&component](Fields& f) { component.fields(f); });
  // Starts at depth 1 because the object holding the fields is level 0; each path begins with the
  // field's own name.
  for (const auto& [key, v] : values.items()) flatten(v, key, 1, out);
  return out;
}

}  // namespace engine
