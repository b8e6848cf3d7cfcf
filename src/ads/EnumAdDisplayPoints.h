#pragma once
// The moments of the game at which an ad is shown, hidden or preloaded. The ad wrappers take one as
// an argument and do not act on it.
namespace VelmorScripts {

enum class EnumAdDisplayPoints {
  MainMenu = 0,
  Loading = 1,
  GamePause = 2,
  LevelPass = 3,
  LevelFail = 4,
  AppExit = 5
};

}  // namespace VelmorScripts
