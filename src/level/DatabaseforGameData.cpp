/*
 * Hands each label reference to the field visitor under its member name, which lets the hunt
 * controller expose the whole group as one nested field, databaseObj, from its own fields().
 */
#include "level/DatabaseforGameData.h"

#include "engine/core/fields.h"
#include "engine/ui/graphic.h"

namespace level {

void DatabaseforGameData::fields(engine::Fields& f) {
  ENGINE_FIELD(f, PauseTxt);
  ENGINE_FIELD(f, CompleteTxt);
  ENGINE_FIELD(f, GameOverTxt);
  ENGINE_FIELD(f, C_Time);
  ENGINE_FIELD(f, C_BodyShoots);
  ENGINE_FIELD(f, C_SloomoShoots);
  ENGINE_FIELD(f, C_TotalKills);
  ENGINE_FIELD(f, C_CoinsTxt);
  ENGINE_FIELD(f, O_Time);
  ENGINE_FIELD(f, O_BodyShoots);
  ENGINE_FIELD(f, O_SloomoShoots);
  ENGINE_FIELD(f, O_TotalKills);
  ENGINE_FIELD(f, O_CoinsTxt);
}

}  // namespace level
