// Materials shared between renderers, private copies on request, and shader lookup by name.
#include <gtest/gtest.h>

#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader.h"
#include "support/engine_test.h"

namespace {

using namespace engine;

// Checks who shares a material by handing one pointer to several renderers and comparing the
// pointers they give back. sharedMaterial() reads a renderer's slot as it is, while material()
// first gives that renderer its own copy, so calling the second changes what later checks see.
// Other tests use a bare Material, or look shaders up by name and count the warnings in the log as
// well as the results.
class MaterialTest : public testsupport::EngineTest {
 protected:
  MeshRenderer& addRenderer(const std::string& name, MaterialPtr m) {
    return eng().createObject(name).addComponent<MeshRenderer>(Mesh::box(), std::move(m));
  }
};

TEST_F(MaterialTest, SharedMaterialChangeIsSeenByEveryRenderer) {
  auto skin = std::make_shared<Material>("RifleSkin", findShader("Unlit/Texture"));
  MeshRenderer& a = addRenderer("Stock", skin);
  MeshRenderer& b = addRenderer("Barrel", skin);
  auto camo = std::make_shared<Texture>("Camo", 4, 4);

  // Changed after both renderers took the pointer, so the new values show only if they kept the
  // material itself and not a copy.
  skin->setMainTexture(camo);
  skin->setColor(Vec4(1, 0, 0, 1));
  skin->setShader(findShader("Transparent/Diffuse"));

  for (MeshRenderer* r : {&a, &b}) {
    ASSERT_EQ(r->sharedMaterial(), skin);
    EXPECT_EQ(r->sharedMaterial()->mainTexture(), camo);
    EXPECT_EQ(r->sharedMaterial()->color(), Vec4(1, 0, 0, 1));
    EXPECT_TRUE(r->sharedMaterial()->shader()->transparent());
  }
}

TEST_F(MaterialTest, InstanceSeparatesOneRendererFromTheShared) {
  auto shared = std::make_shared<Material>("Hide", findShader("Diffuse"));
  shared->setFloat("_Glossiness", 0.25f);
  MeshRenderer& a = addRenderer("Deer", shared);
  MeshRenderer& b = addRenderer("Deer2", shared);

  // This call makes the copy, and from here on the renderer's slot no longer holds the shared
  // material.
  MaterialPtr own = a.material();
  EXPECT_NE(own, shared);
  EXPECT_TRUE(a.ownsMaterial());
  EXPECT_FALSE(b.ownsMaterial());
  EXPECT_EQ(own->getFloat("_Glossiness"), 0.25f);  // copied state
  EXPECT_EQ(a.material(), own);                    // copy made once, then reused

  // One change on each side: the shader on the copy must not reach the shared material, and the
  // colour on the shared one must not reach the copy.
  own->setShader(findShader("Transparent/Diffuse"));
  shared->setColor(Vec4(0, 1, 0, 1));
  EXPECT_EQ(b.sharedMaterial()->shader()->name(), "Diffuse");
  EXPECT_EQ(own->color(), Vec4(1));  // later changes to the shared one do not reach the copy
  EXPECT_EQ(b.sharedMaterial()->color(), Vec4(0, 1, 0, 1));

  // Setting the slot again goes back to sharing.
  a.setSharedMaterial(shared);
  EXPECT_FALSE(a.ownsMaterial());
  EXPECT_EQ(a.sharedMaterial(), shared);

  // A copy taken directly is independent of both.
  MaterialPtr copy = shared->instance();
  // The shared material is green by now; painting the copy blue must leave it so.
  copy->setColor(Vec4(0, 0, 1, 1));
  EXPECT_EQ(shared->color(), Vec4(0, 1, 0, 1));
  EXPECT_EQ(copy->name(), "Hide (Instance)");
}

TEST_F(MaterialTest, NamedPropertiesAndTheMainTextureAndColourNames) {
  Material m("Body");
  EXPECT_EQ(m.getFloat("_WindStrength", 0.7f), 0.7f);  // missing: the fallback
  EXPECT_EQ(m.getTexture("_BumpMap"), nullptr);
  m.setFloat("_WindStrength", 2);
  m.setColor("_Tint", Vec4(0.5f));
  EXPECT_EQ(m.getFloat("_WindStrength"), 2);
  EXPECT_EQ(m.getColor("_Tint"), Vec4(0.5f));

  // The texture is written by property name and read by accessor, then cleared by accessor and
  // read by name: both ways must reach one slot. The colour is checked from name to accessor.
  auto braking = std::make_shared<Texture>("Braking", 2, 2);
  m.setTexture("_MainTex", braking);
  EXPECT_EQ(m.mainTexture(), braking);
  m.setColor("_Color", Vec4(0, 0, 0, 1));
  EXPECT_EQ(m.color(), Vec4(0, 0, 0, 1));
  m.setMainTexture(nullptr);
  EXPECT_EQ(m.getTexture("_MainTex"), nullptr);
}

TEST_F(MaterialTest, MaterialIndexPastTheListIsAContentError) {
  MeshRenderer& r = addRenderer("Empty", nullptr);
  // A renderer made with a null material has nothing to copy, so even index 0 throws.
  EXPECT_THROW(r.material(0), ContentError);
  // Two materials make 0 and 1 the valid indices; 2 is the first past the end and -1 lies below
  // the start.
  r.setSharedMaterials({std::make_shared<Material>("A"), std::make_shared<Material>("B")});
  EXPECT_EQ(r.material(1)->name(), "B (Instance)");
  EXPECT_THROW(r.material(2), ContentError);
  EXPECT_THROW(r.material(-1), ContentError);
}

// One row of the table below: a shader name and the flags that its lookup must report.
struct ShaderCase {
  const char* name;
  bool transparent;
  bool lit;
  bool wind;
};

TEST_F(MaterialTest, BuiltInShadersHaveTheirLooks) {
  const ShaderCase cases[] = {
      {"Unlit/Texture", false, false, false},
      {"Transparent/Diffuse", true, true, false},
      {"Diffuse", false, true, false},
      {"Nature/Grass", false, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ShaderPtr s = findShader(c.name);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->name(), c.name);
    EXPECT_EQ(s->transparent(), c.transparent);
    EXPECT_EQ(s->lit(), c.lit);
    EXPECT_EQ(s->wind(), c.wind);
  }
  // Blending needs what lies behind to be drawn already, so the transparent queue must come later.
  // Only the order is checked, not the numbers.
  EXPECT_GT(findShader("Transparent/Diffuse")->renderQueue(), findShader("Diffuse")->renderQueue());
  // A fallback to the default shader writes a warning, so a count of zero shows that each name
  // above was really found.
  EXPECT_EQ(logs().count(log::Level::Warning), 0);
}

TEST_F(MaterialTest, UnknownShaderGivesTheDefaultWithOneWarningPerName) {
  auto& shaders = eng().service<Shaders>();
  // Three lookups of one name must give one warning, and the second name still gets its own, so
  // what was warned about is remembered per name.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(shaders.find("Legacy/Bumped"), Shader::defaultShader());
  EXPECT_EQ(shaders.find("Other/Missing"), Shader::defaultShader());
  EXPECT_EQ(logs().count(log::Level::Warning, "Legacy/Bumped"), 1);
  EXPECT_EQ(logs().count(log::Level::Warning, "Other/Missing"), 1);
  // Handing out the default does not register it under the missing name.
  EXPECT_FALSE(shaders.has("Legacy/Bumped"));

  // A shader registered by content is found, and no more warnings are written.
  shaders.add(std::make_shared<Shader>(Shader::Desc{"Legacy/Bumped", BlendMode::Opaque, true}));
  // The earlier misses must not stick: the name that gave the default three times now gives the
  // added shader.
  EXPECT_NE(shaders.find("Legacy/Bumped"), Shader::defaultShader());
  EXPECT_EQ(shaders.find("Legacy/Bumped")->name(), "Legacy/Bumped");

  // A material without a shader, or given none, uses the default.
  Material m("Plain");
  EXPECT_EQ(m.shader(), Shader::defaultShader());
  // Null is replaced by the default, so shader() can be used here without a null check.
  m.setShader(nullptr);
  EXPECT_EQ(m.shader(), Shader::defaultShader());
}

}  // namespace
