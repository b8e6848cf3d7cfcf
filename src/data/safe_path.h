#pragma once
// Keeps the game's file reads and writes inside the player's data folder: a path there may be
// reached through symbolic links only while every link along it (the last one included, even when
// it leads nowhere) resolves to a place inside that folder.
#include <filesystem>
#include <string>

namespace data {

// True when `path` resolves to a place strictly inside `folder` (which must exist; it may itself be
// reached through links). False, with one sentence in `why`, for a path that leads elsewhere (a link
// planted in the folder that points out of it, ".." parts) or that cannot be resolved.
bool staysInFolder(const std::filesystem::path& folder, const std::filesystem::path& path, std::string* why);

}  // namespace data
