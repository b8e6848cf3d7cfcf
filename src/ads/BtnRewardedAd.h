#pragma once
// A button that offers a rewarded video: it preloads one when its scene starts, shows it when
// clicked, and pays its wired reward (rewardCompleteEvents) only when the player watches that video
// to its end; closing it early, or clicking while none is available, pays nothing. The ad calls go
// through the scene's AdsCallHandler; without one (or without an ad service) nothing happens.
#include "ads/EnumAdDisplayPoints.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/ui/controls.h"
#include "engine/ui/listeners.h"

namespace VelmorScripts {

class BtnRewardedAd : public engine::Component {
 public:
  engine::Ref<engine::Button> _myButton;
  // The button on this object, taken the first time it is asked for (nullptr when there is none).
  engine::Button* myButton();
  EnumAdDisplayPoints enmAdDisplayPoint = EnumAdDisplayPoints::MainMenu;
  int sceneIndex = 0;  // not read
  // Designer-bound calls, run in the order they were added.
  engine::Listeners<> clickEvents;
  engine::Listeners<> rewardCompleteEvents;

  // The click: shows a rewarded video and runs clickEvents at once; the reward follows the video's end.
  void PerformAction();
  // The video was watched to its end: runs rewardCompleteEvents.
  void RewardAdCompleted();
  // The button is interactable exactly when a rewarded video is available.
  void EnableDisableDependingOnAdAvailability();

  void onStart() override;
  void fields(engine::Fields& f) override;
};

}  // namespace VelmorScripts
