// Determinism: one scripted scene (walking controllers, falling bodies, trigger zones, timers,
// routines and the seeded generator) gives the same transforms and the same event log whenever
// it runs: twice in one process, with unrelated heap traffic in between, and in a child process.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "support/engine_test.h"

extern char** environ;

namespace {

using engine::SceneObject;
using engine::Vec3;

constexpr int kFrames = 600;
constexpr const char* kChildOutput = "LONGSHOT_DETERMINISM_OUT";

struct EventLog {
  std::vector<std::string> lines;
  void add(const engine::Component& who, const std::string& what) {
    lines.push_back(std::to_string(who.engine().time().frameCount()) + " " + who.name() + " " + what);
  }
};

// Writes every contact event its object hears into the log.
struct Recorder : engine::Component {
  explicit Recorder(EventLog& log) : log(log) {}
  EventLog& log;
  void onTriggerEnter(engine::Collider& c) override { log.add(*this, "enter " + c.name()); }
  void onTriggerStay(engine::Collider& c) override { log.add(*this, "stay " + c.name()); }
  void onTriggerExit(engine::Collider& c) override { log.add(*this, "exit " + c.name()); }
  void onCollisionEnter(const engine::Collision& c) override {
    log.add(*this, "collide " + c.object()->name());
  }
  void onControllerHit(const engine::ControllerHit& h) override {
    log.add(*this, "hit " + h.object()->name());
  }
};

// Walks its controller on a heading the generator picks anew every 0.7 s (a repeating timer).
struct Walker : engine::Component {
  Vec3 heading{1, 0, 0};
  void onStart() override {
    invokeRepeating(
        "Turn",
        [this] {
          const float angle = engine().random().range(0.0f, 6.2831853f);
          heading = Vec3(std::cos(angle), 0, std::sin(angle));
        },
        0.7f, 0.7f);
  }
  void onPhysicsStep() override {
    const float dt = engine().time().delta();
    object().getComponent<engine::CharacterController>()->move((heading * 4.0f + Vec3(0, -9.8f, 0)) * dt);
  }
};

SceneObject& box(engine::Engine& e, const std::string& name, Vec3 at, Vec3 size, bool trigger = false) {
  SceneObject& o = e.createObject(name);
  o.transform().setPosition(at);
  auto& c = o.addComponent<engine::BoxCollider>();
  c.setSize(size);
  c.setTrigger(trigger);
  return o;
}

// Drops a ball at a random spot every 0.4 s (a routine); each ball goes 3 s later.
struct Dropper : engine::Component {
  explicit Dropper(EventLog& log) : log(log) {}
  EventLog& log;
  int dropped = 0;
  void onStart() override { startRoutine(drop()); }
  engine::Routine drop() {
    while (dropped < 16) {
      co_await engine::waitSeconds(0.4f);
      engine::Random& r = engine().random();
      SceneObject& ball = engine().createObject("Ball" + std::to_string(dropped++));
      ball.transform().setPosition(Vec3(r.range(-6.0f, 6.0f), r.range(3.0f, 6.0f), r.range(-6.0f, 6.0f)));
      ball.addComponent<engine::SphereCollider>().setRadius(r.range(0.2f, 0.5f));
      ball.addComponent<engine::Rigidbody>().setVelocity(r.insideUnitSphere() * 2.0f);
      ball.addComponent<Recorder>(log);
      engine().destroy(ball, 3.0f);
    }
  }
};

// The scene: a walled floor, crates, pairs of coinciding zones (entered in the same step), three
// walkers and the dropper.
void buildScene(engine::Engine& e, EventLog& log) {
  e.time().setPhysicsStep(0.02f);
  e.service<engine::Physics>();
  box(e, "Floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
  for (int i = 0; i < 4; ++i) {
    const float s = i < 2 ? 1.0f : -1.0f;
    const bool alongX = i % 2 == 0;
    box(e, "Wall" + std::to_string(i), alongX ? Vec3(s * 6.5f, 1, 0) : Vec3(0, 1, s * 6.5f),
        alongX ? Vec3(0.5f, 2, 13) : Vec3(13, 2, 0.5f));
  }
  for (int i = 0; i < 5; ++i) box(e, "Crate" + std::to_string(i), Vec3(-5 + 2.5f * i, 0.5f, 2 - i), Vec3(1));
  for (int i = 0; i < 6; ++i) {
    const Vec3 at(-5 + 2.0f * i, 1, i % 2 ? 3.0f : -3.0f);
    for (const char* half : {"A", "B"})
      box(e, "Zone" + std::to_string(i) + half, at, Vec3(2.5f, 2, 2.5f), true).addComponent<Recorder>(log);
  }
  for (int i = 0; i < 3; ++i) {
    SceneObject& o = e.createObject("Walker" + std::to_string(i));
    o.transform().setPosition(Vec3(-4 + 4.0f * i, 0.05f, 0));
    auto& cc = o.addComponent<engine::CharacterController>();
    cc.setRadius(0.4f);
    cc.setHeight(1.8f);
    cc.setCenter(Vec3(0, 0.9f + cc.skinWidth(), 0));
    o.addComponent<Walker>();
    o.addComponent<Recorder>(log);
  }
  e.createObject("Dropper").addComponent<Dropper>(log);
}

struct Hash {
  std::uint64_t value = 1469598103934665603ull;  // FNV-1a
  void bytes(const void* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
      value = (value ^ static_cast<const unsigned char*>(p)[i]) * 1099511628211ull;
  }
  void text(const std::string& s) { bytes(s.data(), s.size() + 1); }
  void number(float f) { value = (value ^ std::bit_cast<std::uint32_t>(f)) * 1099511628211ull; }
};

struct Outcome {
  std::uint64_t hash = 0;
  std::vector<std::string> log;
};

Outcome runScene(engine::Engine& e) {
  EventLog log;
  e.build([&] { buildScene(e, log); });
  e.stepFrames(kFrames, 1.0f / 60.0f);
  Hash h;
  for (SceneObject* o : e.rootObjects()) {
    h.text(o->name());
    const Vec3 p = o->transform().position();
    const engine::Quat q = o->transform().rotation();
    for (float f : {p.x, p.y, p.z, q.w, q.x, q.y, q.z}) h.number(f);
  }
  for (const std::string& line : log.lines) h.text(line);
  return {h.value, std::move(log.lines)};
}

// Heap traffic unrelated to the scene: blocks of many sizes, a third kept and the rest freed in
// a shuffled order, so that the scene's next allocations land elsewhere and in another order.
std::vector<std::unique_ptr<char[]>> churnHeap(unsigned seed) {
  std::mt19937 gen(seed);
  std::vector<std::unique_ptr<char[]>> blocks;
  for (std::size_t size = 16; size <= 1024; size += 16)
    for (int i = 0; i < 24; ++i) {
      blocks.emplace_back(new char[size]);
      std::memset(blocks.back().get(), static_cast<int>(i), size);
    }
  std::shuffle(blocks.begin(), blocks.end(), gen);
  std::vector<std::unique_ptr<char[]>> kept;
  for (std::size_t i = 0; i < blocks.size(); i += 3) kept.push_back(std::move(blocks[i]));
  blocks.clear();
  return kept;
}

// Runs this test again in a fresh process (new address layout) and reads the hash it wrote.
std::uint64_t hashFromChild(const std::string& outFile) {
  const ::testing::TestInfo* me = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string filter = std::string("--gtest_filter=") + me->test_suite_name() + "." + me->name();
  std::string exe = "/proc/self/exe", env = std::string(kChildOutput) + "=" + outFile;
  std::vector<char*> argv{exe.data(), filter.data(), nullptr};
  std::vector<char*> envp;
  for (char** v = environ; *v; ++v)
    if (std::strncmp(*v, kChildOutput, std::strlen(kChildOutput)) != 0) envp.push_back(*v);
  envp.push_back(env.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  EXPECT_EQ(spawned, 0) << "could not start the child";
  if (spawned != 0) return 0;
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child failed, status " << status;
  std::uint64_t hash = 0;
  std::ifstream(outFile) >> hash;
  return hash;
}

class Determinism : public testsupport::EngineTest {};

TEST_F(Determinism, SameTransformsAndEventsInEveryRun) {
  if (const char* out = std::getenv(kChildOutput)) {  // the child's side: run once, write the hash
    std::ofstream(out) << runScene(eng()).hash;
    return;
  }
  const Outcome first = runScene(eng());
  // The scene really exercises what could diverge: each kind of event, and one object hearing
  // two entries in the same frame.
  for (const char* kind :
       {" enter Zone", " exit Zone", " stay ", " collide Floor", " hit Wall", " hit Crate"})
    EXPECT_TRUE(std::any_of(first.log.begin(), first.log.end(),
                            [&](const std::string& l) { return l.find(kind) != std::string::npos; }))
        << "no event like '" << kind << "'";
  std::map<std::string, int> zoneEntries;  // by "<frame> <object>"
  for (const std::string& line : first.log)
    if (const std::size_t at = line.find(" enter Zone"); at != std::string::npos)
      ++zoneEntries[line.substr(0, at)];
  const bool twoAtOnce =
      std::any_of(zoneEntries.begin(), zoneEntries.end(), [](const auto& entry) { return entry.second > 1; });
  EXPECT_TRUE(twoAtOnce);

  restartEngine();
  const Outcome second = runScene(eng());
  EXPECT_EQ(second.hash, first.hash);

  for (unsigned seed : {1u, 2u, 3u}) {
    restartEngine();
    const auto noise = churnHeap(seed);
    const Outcome churned = runScene(eng());
    EXPECT_EQ(churned.hash, first.hash) << "after heap traffic " << seed;
    if (churned.hash != first.hash) {
      auto [a, b] = std::mismatch(first.log.begin(), first.log.end(), churned.log.begin(), churned.log.end());
      if (a != first.log.end() && b != churned.log.end())
        ADD_FAILURE() << "first difference: '" << *a << "' vs '" << *b << "'";
    }
  }

  EXPECT_EQ(hashFromChild((dataDir() / "child-hash").string()), first.hash);
}

}  // namespace
