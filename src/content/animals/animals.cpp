/*
 * Describes each species as a set of body measurements, colours and gaits, and makes it available
 * to the engine. Small helpers fill the shapes, which are then given hit points, put in template
 * order and kept in one list built on first use. Registration walks that list: for each shape it
 * synthesises two calls as PCM, adds them to the assets, and registers a template that builds the
 * animal from a shared model. The species name ties these steps together, so it must be spelled
 * alike in the shape, the hit point table and kAnimalTemplates.
 */
#include "content/animals/animals.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "content/animals/hit_region.h"
#include "engine/audio/audio_clip.h"
#include "engine/physics/physics.h"

namespace content {
namespace {

using engine::Vec3;
using engine::Vec4;

// Fills only the name, trunk and leg sizes. Whatever a species does not set afterwards, such as
// walk, run or horns, keeps the default of QuadrupedShape.
QuadrupedShape shape(const char* species, float length, float height, float width, float leg,
                     float legRadius) {
  QuadrupedShape s;
  s.species = species;
  s.bodyLength = length;
  s.bodyHeight = height;
  s.bodyWidth = width;
  s.legLength = leg;
  s.legRadius = legRadius;
  return s;
}

void neck(QuadrupedShape& s, float length, float radius, float pitch) {
  s.neckLength = length;
  s.neckRadius = radius;
  s.neckPitch = pitch;
}

void head(QuadrupedShape& s, const Vec3& size, float snout) {
  s.headSize = size;
  s.snoutLength = snout;
}

void tail(QuadrupedShape& s, float length, float radius, float droop, bool bushy = false) {
  s.tailLength = length;
  s.tailRadius = radius;
  s.tailDroop = droop;
  s.bushyTail = bushy;
}

void colours(QuadrupedShape& s, const Vec4& coat, const Vec4& belly, const Vec4& accent, const Vec4& dark) {
  s.coat = coat;
  s.belly = belly;
  s.accent = accent;
  s.dark = dark;
}

// The hoofed grazers and browsers.
void addHerbivores(std::vector<QuadrupedShape>& out) {
  // The order in which species are added here does not matter, because animalShapes() sorts them
  // by name into the template order.
  auto buffalo = shape("Buffalo", 2.6f, 1.15f, 1.0f, 0.75f, 0.11f);
  neck(buffalo, 0.35f, 0.36f, 8), head(buffalo, {0.5f, 0.5f, 0.55f}, 0.2f), tail(buffalo, 0.6f, 0.04f, 60);
  colours(buffalo, {0.2f, 0.16f, 0.13f, 1}, {0.16f, 0.13f, 0.1f, 1}, {0.1f, 0.08f, 0.06f, 1},
          {0.08f, 0.07f, 0.06f, 1});
  buffalo.horns = Horns::Wide, buffalo.hump = true, buffalo.walk = {14, 1.5f, 30},
  buffalo.run = {26, 0.75f, 60};
  auto deer = shape("Deer", 1.5f, 0.6f, 0.45f, 0.8f, 0.05f);
  neck(deer, 0.55f, 0.11f, 55), head(deer, {0.22f, 0.24f, 0.32f}, 0.16f), tail(deer, 0.15f, 0.05f, 10);
  colours(deer, {0.62f, 0.42f, 0.24f, 1}, {0.92f, 0.88f, 0.8f, 1}, {0.42f, 0.3f, 0.18f, 1},
          {0.15f, 0.1f, 0.07f, 1});
  deer.horns = Horns::Antlers, deer.longEars = true;
  auto ibex = shape("Ibex", 1.3f, 0.6f, 0.45f, 0.65f, 0.05f);
  neck(ibex, 0.35f, 0.12f, 45), head(ibex, {0.2f, 0.22f, 0.3f}, 0.1f), tail(ibex, 0.1f, 0.04f, -20);
  colours(ibex, {0.55f, 0.48f, 0.38f, 1}, {0.85f, 0.8f, 0.7f, 1}, {0.3f, 0.25f, 0.2f, 1},
          {0.18f, 0.15f, 0.12f, 1});
  ibex.horns = Horns::Curved;
  auto snowDeer = shape("SnowDeer", 1.7f, 0.7f, 0.55f, 0.85f, 0.06f);
  neck(snowDeer, 0.5f, 0.14f, 50), head(snowDeer, {0.24f, 0.26f, 0.36f}, 0.18f),
      tail(snowDeer, 0.12f, 0.05f, 10);
  colours(snowDeer, {0.72f, 0.7f, 0.68f, 1}, {0.95f, 0.95f, 0.95f, 1}, {0.45f, 0.36f, 0.28f, 1},
          {0.2f, 0.18f, 0.17f, 1});
  snowDeer.horns = Horns::Antlers, snowDeer.mane = true;
  snowDeer.accent = {0.9f, 0.9f, 0.9f, 1};
  auto rhino = shape("Rhino", 3.0f, 1.3f, 1.15f, 0.75f, 0.17f);
  neck(rhino, 0.35f, 0.42f, 0), head(rhino, {0.5f, 0.5f, 0.65f}, 0.35f), tail(rhino, 0.4f, 0.04f, 70);
  colours(rhino, {0.5f, 0.49f, 0.47f, 1}, {0.45f, 0.44f, 0.42f, 1}, {0.4f, 0.4f, 0.38f, 1},
          {0.25f, 0.24f, 0.23f, 1});
  rhino.horns = Horns::Nose, rhino.walk = {13, 1.6f, 30}, rhino.run = {24, 0.8f, 55};
  auto gazelle = shape("Gazelle", 1.1f, 0.45f, 0.33f, 0.7f, 0.035f);
  neck(gazelle, 0.45f, 0.07f, 58), head(gazelle, {0.15f, 0.17f, 0.24f}, 0.12f),
      tail(gazelle, 0.15f, 0.03f, 20);
  colours(gazelle, {0.78f, 0.58f, 0.36f, 1}, {0.97f, 0.95f, 0.9f, 1}, {0.3f, 0.2f, 0.12f, 1},
          {0.12f, 0.09f, 0.07f, 1});
  gazelle.horns = Horns::Straight, gazelle.longEars = true, gazelle.run = {34, 0.5f, 75};
  out.insert(out.end(), {buffalo, deer});
  out.push_back(ibex);
  out.push_back(snowDeer);
  out.push_back(rhino);
  out.push_back(gazelle);
}

// The hunters and the crocodile.
void addPredators(std::vector<QuadrupedShape>& out) {
  auto lion = shape("Lion", 1.8f, 0.7f, 0.55f, 0.7f, 0.09f);
  neck(lion, 0.3f, 0.2f, 20), head(lion, {0.36f, 0.36f, 0.4f}, 0.12f), tail(lion, 0.85f, 0.035f, 40);
  colours(lion, {0.8f, 0.6f, 0.32f, 1}, {0.9f, 0.78f, 0.55f, 1}, {0.45f, 0.26f, 0.1f, 1},
          {0.15f, 0.1f, 0.06f, 1});
  lion.mane = true;
  auto fox = shape("Fox", 0.65f, 0.28f, 0.22f, 0.3f, 0.03f);
  neck(fox, 0.18f, 0.07f, 30), head(fox, {0.14f, 0.13f, 0.18f}, 0.12f), tail(fox, 0.4f, 0.03f, 25, true);
  colours(fox, {0.85f, 0.38f, 0.1f, 1}, {0.97f, 0.95f, 0.92f, 1}, {0.2f, 0.1f, 0.05f, 1},
          {0.1f, 0.07f, 0.05f, 1});
  fox.longEars = true, fox.walk = {20, 0.7f, 40}, fox.run = {32, 0.4f, 70};
  auto bear = shape("Bear", 1.9f, 0.95f, 0.8f, 0.65f, 0.14f);
  neck(bear, 0.3f, 0.26f, 10), head(bear, {0.4f, 0.38f, 0.42f}, 0.14f), tail(bear, 0.1f, 0.05f, 30);
  colours(bear, {0.36f, 0.22f, 0.12f, 1}, {0.3f, 0.19f, 0.1f, 1}, {0.25f, 0.15f, 0.08f, 1},
          {0.1f, 0.07f, 0.05f, 1});
  bear.hump = true, bear.walk = {15, 1.3f, 35};
  auto snowLion = shape("SnowLion", 1.7f, 0.65f, 0.5f, 0.62f, 0.085f);
  neck(snowLion, 0.28f, 0.18f, 20), head(snowLion, {0.32f, 0.3f, 0.36f}, 0.1f),
      tail(snowLion, 0.95f, 0.06f, 30, true);
  colours(snowLion, {0.86f, 0.86f, 0.84f, 1}, {0.97f, 0.97f, 0.96f, 1}, {0.7f, 0.72f, 0.75f, 1},
          {0.3f, 0.32f, 0.35f, 1});
  snowLion.spotted = true, snowLion.mane = true;
  auto leopard = shape("Leopard", 1.4f, 0.55f, 0.4f, 0.6f, 0.07f);
  neck(leopard, 0.28f, 0.13f, 20), head(leopard, {0.26f, 0.25f, 0.3f}, 0.08f),
      tail(leopard, 0.85f, 0.035f, 35);
  colours(leopard, {0.86f, 0.66f, 0.3f, 1}, {0.95f, 0.9f, 0.78f, 1}, {0.12f, 0.09f, 0.05f, 1},
          {0.12f, 0.09f, 0.05f, 1});
  leopard.spotted = true;
  auto snowFox = shape("SnowFox", 0.6f, 0.27f, 0.22f, 0.28f, 0.03f);
  neck(snowFox, 0.16f, 0.07f, 30), head(snowFox, {0.14f, 0.13f, 0.16f}, 0.09f),
      tail(snowFox, 0.38f, 0.035f, 25, true);
  colours(snowFox, {0.96f, 0.96f, 0.97f, 1}, {1, 1, 1, 1}, {0.85f, 0.86f, 0.9f, 1}, {0.15f, 0.15f, 0.18f, 1});
  snowFox.walk = {20, 0.7f, 40}, snowFox.run = {32, 0.4f, 70};
  auto croc = shape("Crocodile", 2.8f, 0.35f, 0.6f, 0.28f, 0.07f);
  neck(croc, 0.15f, 0.17f, 0), head(croc, {0.35f, 0.2f, 0.35f}, 0.55f), tail(croc, 1.8f, 0.16f, 5);
  colours(croc, {0.3f, 0.38f, 0.2f, 1}, {0.7f, 0.68f, 0.5f, 1}, {0.22f, 0.28f, 0.14f, 1},
          {0.12f, 0.14f, 0.08f, 1});
  croc.spotted = true, croc.walk = {22, 1.4f, 30}, croc.run = {30, 0.7f, 50};
  auto wolf = shape("Wolf", 1.2f, 0.45f, 0.33f, 0.6f, 0.05f);
  neck(wolf, 0.25f, 0.11f, 25), head(wolf, {0.2f, 0.19f, 0.24f}, 0.14f), tail(wolf, 0.45f, 0.04f, 35, true);
  colours(wolf, {0.5f, 0.5f, 0.5f, 1}, {0.82f, 0.8f, 0.76f, 1}, {0.3f, 0.3f, 0.32f, 1},
          {0.12f, 0.12f, 0.12f, 1});
  wolf.longEars = true;
  out.push_back(lion);
  out.push_back(fox);
  out.push_back(bear);
  out.push_back(snowLion);
  out.push_back(leopard);
  out.push_back(snowFox);
  out.push_back(croc);
  out.push_back(wolf);
}

// The protected prey of the carnivore levels: a tethered white goat.
QuadrupedShape preyShape() {
  auto goat = shape("Prey", 1.0f, 0.5f, 0.36f, 0.5f, 0.045f);
  neck(goat, 0.3f, 0.09f, 45), head(goat, {0.17f, 0.19f, 0.26f}, 0.1f), tail(goat, 0.1f, 0.03f, -30);
  colours(goat, {0.93f, 0.92f, 0.88f, 1}, {0.97f, 0.96f, 0.93f, 1}, {0.6f, 0.55f, 0.5f, 1},
          {0.2f, 0.18f, 0.16f, 1});
  // Beyond the looks, the prey flag makes addHitModel pick the other hit receiver and mark the
  // goat as a dummy animal.
  goat.horns = Horns::Short, goat.longEars = true, goat.prey = true;
  return goat;
}

// A voiced call: a pitch glide with vibrato over breathy noise, under a swell-and-fade envelope.
std::vector<float> call(float seconds, float fromHz, float toHz, float noise, unsigned seed) {
  // The same rate is passed to AudioClip::fromPcm in addCalls; changing only one of them would
  // shift the pitch and length of every call. At this rate 0.8 s gives 17640 samples.
  constexpr int kRate = 22050;
  std::vector<float> out(static_cast<std::size_t>(seconds * kRate));
  float phase = 0;
  // The noise comes from a small generator that relies on unsigned wraparound. Its start depends
  // on the seed alone, so a call sounds the same on every run.
  unsigned state = seed * 747796405u + 1u;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kRate, u = t / seconds;
    const float hz = (fromHz + (toHz - fromHz) * u) * (1 + 0.03f * std::sin(2 * 3.14159265f * 6 * t));
    // The phase is summed sample by sample because the frequency keeps changing; computing it as
    // frequency times elapsed time would bend the pitch away from the intended glide.
    phase += 2 * 3.14159265f * hz / kRate;
    state = state * 1664525u + 1013904223u;
    // Dropping the low 8 of 32 bits leaves 0 to 16777215; dividing by 2^23 and subtracting 1 maps
    // that to -1 up to just under 1.
    const float white = static_cast<float>(state >> 8) / 8388608.0f - 1;
    // The sine starts and ends the call near silence, which avoids clicks, and the decay moves the
    // loudest point forward to about 36% of the length.
    const float envelope = std::sin(3.14159265f * u) * std::exp(-1.5f * u);
    const float voiced = std::sin(phase) + 0.5f * std::sin(2 * phase) + 0.25f * std::sin(3 * phase);
    // The harmonics sum to at most 1.75, and 1.75 * 0.55 is about 0.96, so with noise between 0
    // and 1 the mix stays within -1 to 1 and the sample within 0.6. No clipping step is needed.
    out[i] = 0.6f * envelope * ((1 - noise) * voiced * 0.55f + noise * white);
  }
  return out;
}

void addCalls(engine::Engine& engine, const QuadrupedShape& s, unsigned index) {
  // Larger animals call lower; hunters growl with more noise.
  const float size = s.bodyLength * s.bodyHeight;
  // The result lies between 90 and 590 Hz. A buffalo (2.6 * 1.15 = 2.99) gets about 140 Hz, a fox
  // (0.65 * 0.28 = 0.18) about 413 Hz.
  const float pitch = 90.0f + 500.0f / (1.0f + 3 * size);
  // Hunters are recognised by having no horns and not being the prey, so a hornless grazer added
  // to the list would growl too.
  const bool hunter = s.horns == Horns::None && !s.prey;
  const float noise = hunter ? 0.5f : 0.15f;
  auto add = [&](const std::string& name, std::vector<float> pcm) {
    // When no clip can be made the name is not added; addHitModel checks for the call before
    // loading it.
    if (auto clip = engine::AudioClip::fromPcm(name, 22050, 1, std::move(pcm)))
      engine.assets().add(name, clip);
  };
  // Each shape uses two seeds, 1 and 2 for index 0, 3 and 4 for index 1, so no two calls start
  // from the same noise. The roar is longer and lower, and its noise share reaches 0.8 for a
  // hunter, still below the limit of 1 that the mix needs.
  add(s.species + "_Call", call(0.8f, pitch * 1.2f, pitch * 0.8f, noise, index * 2 + 1));
  add(s.species + "_Roar", call(1.4f, pitch * 0.6f, pitch * 0.45f, noise + 0.3f, index * 2 + 2));
}

// Hit points by size and toughness: a ballistic bullet (30 points, times the region's multiplier)
// drops a fox with two body shots and a lion or a buffalo with four.
void setHitPoints(std::vector<QuadrupedShape>& all) {
  // A species without a row here keeps the default hit points of its shape.
  const std::pair<const char*, int> table[] = {
      {"Fox", 40},       {"SnowFox", 40}, {"Gazelle", 50},    {"Prey", 50},     {"Deer", 70},
      {"SnowDeer", 70},  {"Ibex", 70},    {"Wolf", 80},       {"Leopard", 80},  {"Lion", 100},
      {"SnowLion", 100}, {"Bear", 100},   {"Crocodile", 100}, {"Buffalo", 100}, {"Rhino", 100}};
  for (auto& s : all)
    for (const auto& [species, hp] : table)
      if (s.species == species) s.hitPoints = hp;
}

}  // namespace

const std::vector<QuadrupedShape>& animalShapes() {
  // Built once, on the first call; later calls return the same list, so references to it stay
  // valid for the rest of the run.
  static const std::vector<QuadrupedShape> shapes = [] {
    std::vector<QuadrupedShape> all;
    addHerbivores(all);
    addPredators(all);
    all.push_back(preyShape());
    // This has to come before the reordering, which copies the shapes.
    setHitPoints(all);
    // Back into kAnimalTemplates order.
    std::vector<QuadrupedShape> ordered;
    // Names are matched exactly, and one without a partner is dropped silently: a new species
    // needs both a shape and an entry in kAnimalTemplates.
    for (const char* name : kAnimalTemplates)
      for (const auto& s : all)
        if (s.species == name) ordered.push_back(s);
    return ordered;
  }();
  return shapes;
}

void registerAnimals(engine::Engine& engine) {
  auto& physics = engine.service<engine::Physics>();
  physics.setLayerName(kAnimalLayer, "Animal");
  physics.setLayerName(kOrganLayer, "InternalOrgan");
  // The index seeds the calls, so reordering kAnimalTemplates also changes the noise in them.
  unsigned index = 0;
  for (const QuadrupedShape& s : animalShapes()) {
    addCalls(engine, s, index++);
    // The template's function holds a share of the model, which keeps it alive after this loop;
    // animals of one species are all built from that one model.
    auto model = std::make_shared<QuadrupedModel>(s);
    engine.registerTemplate(s.species,
                            [model](engine::Engine& e, engine::SceneObject& root) { model->build(e, root); });
  }
}

}  // namespace content
