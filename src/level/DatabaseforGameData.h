#pragma once
// The result-screen text labels of the hunt controller (designer-set): coin totals on the pause,
// completion and game-over screens and the completion statistics. The game-over statistics labels
// (O_*) are laid out by the scene and left as the designer wrote them.
#include "engine/core/ref.h"

namespace engine {
class Label;
class Fields;
}  // namespace engine

namespace level {

struct DatabaseforGameData {
  engine::Ref<engine::Label> PauseTxt, CompleteTxt, GameOverTxt;
  engine::Ref<engine::Label> C_Time, C_BodyShoots, C_SloomoShoots, C_TotalKills, C_CoinsTxt;
  engine::Ref<engine::Label> O_Time, O_BodyShoots, O_SloomoShoots, O_TotalKills, O_CoinsTxt;
  void fields(engine::Fields& f);
};

}  // namespace level
