#pragma once
// The player's input controller: every frame it turns the named buttons and axes ("Fire1",
// "Fire2", "Jump", "Mouse X", "Mouse Y", "Horizontal", "Vertical", "Mouse ScrollWheel") and a few
// keys into rifle commands on the holder and look and movement on the first-person controller.
// Mouse and keyboard, gamepads and the touch-controls rig all report under those names. A mouse
// press that lands on an on-screen control (the X-ray button, a menu button, the zoom slider) is
// that control's: while it is held it neither fires ("Fire1") nor raises the scope ("Fire2").
//
// Beyond the rifle's own zoomed sensitivity the player keeps a scoped sensitivity per zoom level
// and an inverted vertical look (AimPreferences, stored preferences). A multiplier of 1 keeps the
// on-screen speed of the view the same at every zoom level.
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace engine {
class Engine;
}
namespace platform {
class FirstPersonController;
}

namespace Footsteps {

class GunHanddle;

// The aiming preferences, in the stored preferences (durable at once):
//   "AimInvertY"                   whole number, 0 or 1 (default 0): vertical look inverted.
//   "AimScopedSensitivityZoom<N>"  decimal (default 1): look speed multiplier at zoom level N
//                                  (0-based); read values outside [kMinScoped, kMaxScoped] or
//                                  not finite read as the nearest limit (NaN as the default).
struct AimPreferences {
  static constexpr const char* kInvertYKey = "AimInvertY";
  static constexpr const char* kScopedKeyPrefix = "AimScopedSensitivityZoom";
  static constexpr float kMinScoped = 0.05f;
  static constexpr float kMaxScoped = 10.0f;

  bool invertY = false;
  std::vector<float> scoped;  // by zoom level; levels past the end read 1

  float scopedAt(int zoomLevel) const;

  // Reads the preferences for zoom levels 0 .. levels-1.
  static AimPreferences load(engine::Engine& engine, int levels);
  static std::string scopedKey(int zoomLevel);
  static void saveInvertY(engine::Engine& engine, bool invert);
  static void saveScoped(engine::Engine& engine, int zoomLevel, float multiplier);
};

class FPSInputController : public engine::Component {
 public:
  // Taken from this object (or below it) when the component is created, or else at scene start.
  // At scene start the controller also becomes the `inputControl` of the holder's rifles that have
  // none, and makes the touch-controls rig when the scene has none.
  engine::Ref<GunHanddle> gunHanddle;
  engine::Ref<platform::FirstPersonController> FPSmotor;

  // Zoom levels whose scoped sensitivity is read from the preferences.
  static constexpr int kStoredZoomLevels = 8;

  // The aiming preferences in use; read when the scene starts and by reloadPreferences().
  const AimPreferences& preferences() const { return prefs_; }
  void reloadPreferences();
  // The factor applied to this frame's look input (scoped sensitivity and the rifle's zoomed
  // sensitivity corrected to constant on-screen speed); 1 when not zoomed.
  float lookScale() const { return lookScale_; }

  void onCreate() override;
  void onStart() override;
  void onFrame() override;
  void fields(engine::Fields& f) override;

 private:
  void look();
  void move();
  void rifleCommands();
  bool mouseOnControl();
  float zoomedLookScale() const;
  void warnMissing(unsigned bit, const char* what);

  AimPreferences prefs_;
  float lookScale_ = 1;
  unsigned warned_ = 0;
  bool mouseOnControl_ = false;  // the held mouse press began on an on-screen control
};

}  // namespace Footsteps
