/*
 * Ties the button's click to PerformAction and a finished video to RewardAdCompleted. The
 * callbacks capture a Ref instead of a bare pointer and test it on each call, because the button
 * or the ad service may still hold them after this component is gone.
 */
#include "ads/BtnRewardedAd.h"

#include "ads/AdsCallHandler.h"
#include "engine/core/log.h"

namespace VelmorScripts {

engine::Button* BtnRewardedAd::myButton() {
  // A button already set through the fields is used as it is; a failed lookup is not remembered
  // and runs again on the next call.
  if (!_myButton) _myButton = engine::Ref<engine::Button>(object().getComponent<engine::Button>());
  return _myButton.get();
}

void BtnRewardedAd::onStart() {
  engine::Ref<BtnRewardedAd> self(this);
  if (engine::Button* button = myButton())
    button->onClick.add([self] {
      if (BtnRewardedAd* b = self.get()) b->PerformAction();
    });
  if (AdsCallHandler* ads = AdsCallHandler::Instance())
    ads->LoadRewardedVideoAd(enmAdDisplayPoint, [self] {
      if (BtnRewardedAd* b = self.get()) b->RewardAdCompleted();
    });
}

void BtnRewardedAd::PerformAction() {
  engine::log::error("PerformAction().Reward Player: 500");
  engine::Ref<BtnRewardedAd> self(this);
  if (AdsCallHandler* ads = AdsCallHandler::Instance())
    ads->ShowRewardedVideoAd(enmAdDisplayPoint, [self] {
      if (BtnRewardedAd* b = self.get()) b->RewardAdCompleted();
    });
  // Runs whether or not a video was shown, since the result of ShowRewardedVideoAd is not
  // consulted.
  clickEvents.invoke();
}

void BtnRewardedAd::RewardAdCompleted() {
  engine::log::error("RewardAdCompleted().Reward Player: 500");
  rewardCompleteEvents.invoke();
}

void BtnRewardedAd::EnableDisableDependingOnAdAvailability() {
  AdsCallHandler* ads = AdsCallHandler::Instance();
  if (engine::Button* button = myButton())
    button->setInteractable(ads && ads->IsRewardedVideoAdAvailable(enmAdDisplayPoint));
}

void BtnRewardedAd::fields(engine::Fields& f) {
  ENGINE_FIELD(f, _myButton);
  ENGINE_FIELD(f, enmAdDisplayPoint);
  ENGINE_FIELD(f, sceneIndex);
}

}  // namespace VelmorScripts
