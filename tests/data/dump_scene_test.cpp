// The scene dump: the start-up scene (or the one --scene names) is built and printed as JSON, every
// object with its components and their fields.
#include <gmock/gmock.h>

#include <sstream>

#include "app/app.h"
#include "engine/core/field_json.h"
#include "support/engine_test.h"
#include "support/same_state.h"

namespace {

using engine::Json;

struct Dump {
  int code = -1;
  Json doc;
  std::string err;
};

Dump dumpScene(std::vector<const char*> args) {
  testsupport::TempFolder folder;
  const std::string dir = folder.path().string();
  args.insert(args.begin(), {"longshot", "--headless", "--dump-scene", "--data-dir", dir.c_str()});
  app::Options options;
  std::ostringstream out, err;
  Dump d;
  d.code = app::parseOptions(static_cast<int>(args.size()), args.data(), options, out, err);
  if (d.code < 0) d.code = app::run(options, out);
  d.doc = Json::parse(out.str(), nullptr, false);
  d.err = err.str();
  return d;
}

const Json* findObject(const Json& doc, const std::string& name) {
  for (const auto& o : doc["objects"])
    if (o["name"] == name) return &o;
  return nullptr;
}

TEST(DumpScene, PrintsTheBuiltSceneWithComponentsAndFields) {
  const Dump d = dumpScene({});
  ASSERT_EQ(d.code, 0);
  ASSERT_FALSE(d.doc.is_discarded());
  EXPECT_EQ(d.doc["scene"], "Startup");
  EXPECT_EQ(d.doc["buildIndex"], 0);
  EXPECT_NE(findObject(d.doc, "Startup"), nullptr);
  const Json* manager = findObject(d.doc, "MainManager (Singleton)");
  ASSERT_NE(manager, nullptr);
  ASSERT_EQ((*manager)["components"].size(), 1u);
  const Json& component = (*manager)["components"][0];
  EXPECT_EQ(component["class"], "MainManager");
  EXPECT_EQ(component["enabled"], true);
  EXPECT_TRUE(component["fields"].contains("SoMainManager"));
  EXPECT_EQ((*manager)["position"], Json::parse("[0.0, 0.0, 0.0]"));

  // --scene by name or build index dumps that scene once built: here the start-up scene again, whose
  // new manager and ad service gave way to the kept ones (listed first now, as the older roots).
  auto kept = [](const Json& o) {
    return o["name"] == "MainManager (Singleton)" || o["name"] == "AdsMediation";
  };
  ASSERT_NE(findObject(d.doc, "AdsMediation"), nullptr);
  Json reordered = d.doc;
  reordered["objects"] = Json::array();
  for (bool first : {true, false})
    for (const auto& o : d.doc["objects"])
      if (kept(o) == first) reordered["objects"].push_back(o);
  for (const char* scene : {"Startup", "0"}) {
    SCOPED_TRACE(scene);
    const Dump named = dumpScene({"--scene", scene});
    ASSERT_EQ(named.code, 0);
    EXPECT_TRUE(testsupport::sameState(reordered, named.doc));
  }
}

TEST(DumpScene, AnUnknownSceneIsExitCode2AndHelpListsTheFlag) {
  EXPECT_EQ(dumpScene({"--scene", "Nowhere"}).code, 2);
  app::Options options;
  std::ostringstream out, err;
  const char* help[] = {"longshot", "--help"};
  EXPECT_EQ(app::parseOptions(2, help, options, out, err), 0);
  EXPECT_THAT(out.str(), testing::HasSubstr("--dump-scene"));
}

}  // namespace
