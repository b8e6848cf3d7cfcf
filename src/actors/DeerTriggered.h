#pragma once
// A bait on a prey animal: the first body tagged "Target" to enter its trigger volume makes the
// prey play "Fall" (on this object's own clip player) and fails the hunt 2 game seconds later.
// Later entries do nothing.
// Complete.
#include "engine/core/object.h"

namespace actors {

class DeerTriggered : public engine::Component {
 public:
  bool reached() const { return once; }

  void onTriggerEnter(engine::Collider& other) override;

 private:
  bool once = false;
};

}  // namespace actors
