#pragma once
// The game's content: scenes (registered by name and build index), templates and data-asset
// folders. `registerContent` is called once per engine, before the first scene loads.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace content {

// The scene the game starts with (build index 0).
inline constexpr const char* kStartupScene = "Startup";

// The folder of the JSON data assets shipped with the game: one subfolder per kind (levels,
// weapons, skins, animals, settings, ...), asset names unique across them. Found at run time, the
// first of:
//  1. $LONGSHOT_CONTENT_DIR, when set (a developer's or a packager's choice wins);
//  2. ../share/longshot beside the running executable (an installed game);
//  3. share/longshot of the build tree, up to three folders above the executable.
// A folder counts when it holds the start-up asset (game/SO_MainManager.json). Empty when none
// does; `looked` (when given) then lists every place tried, in order.
std::filesystem::path contentFolder(std::vector<std::string>* looked = nullptr);

// The kind subfolders of `root`, sorted by name.
std::vector<std::filesystem::path> assetKindFolders(const std::filesystem::path& root);

// Registers scenes, asset classes and the asset folders. Without a content folder it logs one
// error naming the places tried and returns false (scenes and classes are registered, the data
// assets are missing).
bool registerContent(engine::Engine& engine);

}  // namespace content
