#include "content/content.h"

namespace content {
namespace {

// The start-up scene: the first scene of every run. It holds the objects that live for the whole
// run (they are kept across scene loads by their own components).
void buildStartupScene(engine::Engine& engine) {
  engine.createObject("Startup");
}

}  // namespace

std::string assetFolder() { return std::string(LONGSHOT_CONTENT_DIR) + "/assets"; }

void registerContent(engine::Engine& engine) {
  engine.assets().addSearchFolder(assetFolder());
  engine.registerScene(kStartupScene, 0, buildStartupScene);
}

}  // namespace content
