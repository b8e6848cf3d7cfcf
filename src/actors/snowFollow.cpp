/*
 * Copies the player's position, raised by a fixed height, each frame; the object's own rotation is
 * left alone.
 */
#include "actors/snowFollow.h"

#include "engine/core/engine.h"

namespace actors {
namespace {
constexpr float kHeight = 15;  // units above the player
}

void snowFollow::onStart() { player_ = engine::Ref<engine::SceneObject>(engine().findWithTag("Player")); }

void snowFollow::onFrame() {
  if (player_) transform().setPosition(player_->transform().position() + engine::Vec3(0, kHeight, 0));
}

}  // namespace actors
