#pragma once
// Registers the components of the rifle, its holder, hit receivers, the bullet camera, the X-ray view and the
// aiming input by their class names, so tools, tests and scene overrides can make them from a name.
namespace rifle {

void registerComponentClasses();

}  // namespace rifle
