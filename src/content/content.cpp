/*
 * Fills an engine with everything the game can load, in two stages split by the search for the
 * data folder. Asset and component classes, sounds, pictures, effects, landscapes and the start-up
 * scene come first and need no folder. Then the data folders are added, followed by the skins,
 * animals, rifles, people, jeep and remaining scenes. If the search fails, the whole second stage
 * is skipped.
 */
#include "content/content.h"

#include <fmt/ranges.h>

#include "content/animals/animals.h"
#include "content/gallery.h"
#include "content/hunt/hunt_scene.h"
#include "content/hunt/level_list.h"
#include "content/landscapes/landscape.h"
#include "content/menu_sounds.h"
#include "content/people/people.h"
#include "content/pictures/pictures.h"
#include "content/range.h"
#include "content/rifles/bullet_camera.h"
#include "content/rifles/rifles.h"
#include "content/sounds/game_sounds.h"
#include "content/toolkit/effects.h"
#include "content/vehicles/jeep.h"
#include "content/weapon_skins.h"

#include "actors/register_components.h"
#include "ads/AdsBootstrap.h"
#include "ads/AdsInitializer.h"
#include "ads/BannerAdsHandler.h"
#include "ads/InitializeAnalytics.h"
#include "ads/register_components.h"
#include "data/MainManager.h"
#include "data/register_components.h"
#include "data/register_profile_assets.h"
#include "data/register_value_assets.h"
#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "level/register_components.h"
#include "platform/ads_client.h"
#include "rifle/register_components.h"

namespace content {
namespace {

// The start-up scene: the first scene of every run. It holds the objects that live for the whole
// run (they are kept across scene loads by their own components): the persistent manager that
// loads and saves the player profile, and the ad service with its wrapper and start-up steps.
void buildStartupScene(engine::Engine& engine) {
  engine.createObject("Startup");
  engine.createObject("MainManager").addComponent<VelmorScripts::MainManager>();
  platform::AdsClient::create(engine);
  // The banner, bootstrap, initializer and analytics components share this one object.
  auto& adsManager = engine.createObject("AdsManager");
  adsManager.addComponent<ads::BannerAdsHandler>();
  adsManager.addComponent<ads::AdsBootstrap>();
  adsManager.addComponent<ads::AdsInitializer>();
  adsManager.addComponent<ads::InitializeAnalytics>();
}

}  // namespace

bool registerContent(engine::Engine& engine) {
  data::registerValueAssetClasses();
  data::registerProfileAssetClasses();
  data::registerComponentClasses();
  rifle::registerComponentClasses();
  actors::registerComponentClasses();
  level::registerComponentClasses();
  ads::registerComponentClasses();
  engine::registerAudioAssets();
  addMenuSounds(engine);
  addGameSounds(engine);
  addPictures(engine);
  kit::registerEffects(engine);
  registerLandscapes(engine);
  // The builder is handed over as a function, so the scene's objects are not created here.
  engine.registerScene(kStartupScene, 0, buildStartupScene);
  // Filled only when the search finds nothing, so it serves just the error message.
  std::vector<std::string> looked;
  const std::filesystem::path root = contentFolder(&looked);
  if (root.empty()) {
    engine::log::error("no game content found; looked in {}", fmt::join(looked, ", "));
    return false;
  }
  // Adds the subfolders, not the root itself, in name order. This comes before the registrations
  // below, so that assets they look up by name can be found.
  for (const auto& folder : assetKindFolders(root)) engine.assets().addSearchFolder(folder.string());
  paintWeaponSkins(engine);
  registerAnimals(engine);
  registerRifles(engine);
  registerBulletCamera(engine);
  registerPeople(engine);
  registerJeep(engine);
  registerGallery(engine);
  registerRange(engine);
  registerHuntScene(engine);
  registerLevelList(engine);
  return true;
}

}  // namespace content
