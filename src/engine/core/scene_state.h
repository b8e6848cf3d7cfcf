#pragma once
// The state of components, objects and scenes as JSON, made from their field lists: the scene dump,
// overrides applied to an instantiated template or a scene's objects, comparison of two states in
// tests (jsonDifferences in field_json.h), and the flat listing the developer overlay's inspector shows.
//
// A component's state: {"class": "Immortal", "enabled": true, "fields": {...}}.
// An object's state: {"name", "tag", "layer", "active" (its own flag), "position", "rotation" (a
// quaternion x, y, z, w), "scale" (all local), "components": [...], "children": [...]}; objects and
// components waiting to be destroyed are left out.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/field_json.h"
#include "engine/core/math.h"

namespace engine {

class Engine;
class SceneObject;
class Component;
class Transform;

// Hierarchies deeper than this are cut short in a state ({"name": ..., "childrenLeftOut": n}) and
// in overrides (one error): each level of objects is two levels of JSON.
inline constexpr int kMaxObjectDepth = Fields::kMaxJsonDepth / 2;

Json componentState(Component& component);
Json objectState(SceneObject& object);
// {"scene": name, "buildIndex": n, "objects": [every root object, kept ones included, in creation order]}
Json sceneState(Engine& engine);

// Reads a JSON object of field values into one component, as an asset file is read: named fields
// change, others keep their values; wrong types and unknown keys are one warning each (naming `where`).
bool applyFields(Component& component, const Json& values, const std::string& where);

// Applies overrides to `root` and its descendants. The form (every part optional):
//   {"components": {"ClassName": {field: value, ...}, ...},
//    "children": {"ChildName": {...the same form...}, ...}}
// A class names the object's first component of that class, a child name its first child of that
// name. Whatever names nothing is one warning with the nearest name. Called inside a scene or template
// builder (or Engine::build), the values are in place before the components' onCreate.
// Returns false, with one error, when `overrides` (or a child's) is not a JSON object or nests past
// kMaxObjectDepth; what came before it still applies.
bool applyOverrides(SceneObject& root, const Json& overrides, const std::string& where);
// The same from JSON text; text that is not a JSON object is one error.
bool applyOverrides(SceneObject& root, std::string_view overrides, const std::string& where);
// Applies {"RootObjectName": {...object overrides...}, ...} to the root objects of the running scene.
bool applySceneOverrides(Engine& engine, const Json& overrides, const std::string& where);

// Instantiates a template (as Engine::instantiate) with overrides applied before any onCreate.
// nullptr, as Engine::instantiate, when the template is unknown.
SceneObject* instantiateWithOverrides(Engine& engine, std::string_view templateName, const Json& overrides,
                                      const Vec3& position = Vec3(0), const Quat& rotation = Quat(1, 0, 0, 0),
                                      Transform* parent = nullptr);

// One field of a component as the inspector lists it: its path ("Steps[0].Price") and its value as
// JSON text ("10"); an empty array or record is one entry ("[]", "{}").
struct FieldView {
  std::string path;
  std::string value;
};
std::vector<FieldView> listFields(Component& component);

}  // namespace engine
