#pragma once
// The JSON form of field lists, for the tools and tests that work on JSON values (the scene dump,
// overrides, state comparison). Game code uses DataAsset::toJson/fromJson and state.h.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/fields.h"

namespace engine {

using Json = nlohmann::ordered_json;
class AssetStore;

// Every field `visit` lists, as one JSON object in listing order. Non-finite decimals are written as
// 0 (JSON has no form for them).
Json writeFields(const std::function<void(Fields&)>& visit);

// Reads the fields `object` names; anything it does not name keeps its value. A value of the wrong
// type or out of range keeps the field, with one warning naming `where` and the field; a key that
// names no field (at any depth, `ignoredKeys` aside at the top) is one warning naming `where`, the key
// and the nearest field. Asset references resolve through `store` (kept as they are without one).
// Returns false, with one error, when `object` is not a JSON object.
bool readFields(const Json& object, const std::function<void(Fields&)>& visit, const std::string& where,
                AssetStore* store = nullptr, std::initializer_list<const char*> ignoredKeys = {});

// Where two JSON values differ, as lines "path: left != right" (path in JSON pointer form), at most
// `limit` of them; empty when they are equal. Nesting past Fields::kMaxJsonDepth counts as a difference.
std::vector<std::string> jsonDifferences(const Json& left, const Json& right, std::size_t limit = 20);

}  // namespace engine
