#pragma once
// The first-generation hunt keeps its play area clear of banners: when the ad service and the banner
// handler both exist, the small, rectangle and standard banners are hidden (in that order).
namespace engine {
class Engine;
}

namespace level {

void hideHuntBanners(engine::Engine& engine);

}  // namespace level
