/*
 * Schedules a step by its text name, so the string in onStart and the key in the message table
 * must stay the same.
 */
#include "ads/AdsInitializer.h"

namespace ads {

void AdsInitializer::onStart() { invoke("InitializeStep", 1.0f); }

const engine::MessageTableBase* AdsInitializer::messageTable() const {
  static const engine::MessageTable<AdsInitializer> table{
      {"InitializeStep", &AdsInitializer::InitializeStep}};
  return &table;
}

void AdsInitializer::fields(engine::Fields& f) { ENGINE_FIELD(f, initializationDelay); }

}  // namespace ads
