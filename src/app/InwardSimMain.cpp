// inward-sim: runs the game's own ball step on a scripted scene and prints every step, so the step
// can be checked against an independent model.
//   inward-sim [--seed N] SCENARIO.json
// Scenario: {"radial": r, "waitFrame": n, "steps": N,
//            "colliders": [{"id": "w0", "type": "polygon", "points": [[x, y], ...]},
//                          {"id": "c0", "type": "circle", "center": [x, y], "radius": R},
//                          {"id": "b0", "type": "box", "center": [x, y], "size": [w, h], "angle": deg}],
//            "balls": [{"pos": [x, y], "dir": [x, y], "speed": s, "health": h, "movementkind": 0}]}
// After each fixed step, for each ball still in play, in ball order, one JSON line:
//   {"step": k, "ball": i, "pos": [x, y], "dir": [x, y], "collWait": c, "fixFlip": f, "hit": "ID" | null}
// `hit` is the collider handled in that step. Contacts cost hits as walls do (the Hits mode, unless
// every ball has health -1); there is no launcher, so the last ball in flight keeps at most two hits.
// A ball out of hits is retired and stops printing; as in the game, at most one ball is retired per
// step and the balls after it wait for the next step. Bad scenario files: a message and exit 1.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/io/Debug.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "shooting/LinealCustomRigidBody.h"
#include "shooting/NewBulletsController.h"
#include "state/WS.h"

namespace {

using nlohmann::json;
// The size test runs after each block of up to 64 KiB is appended, so reading stops at most one
// block past the bound. The error text spells the figure out as 16 MiB and has to change with it.
constexpr std::size_t kMaxScenarioBytes = 16u << 20;
// The deepest values a scenario needs are a polygon's coordinates, inside five levels: scenario,
// colliders, collider, points, point. The bound leaves room for that and still stops endless
// nesting.
constexpr int kMaxDepth = 16;
constexpr long long kMaxSteps = 10'000'000;
constexpr std::size_t kMaxBalls = 10'000;

// Thrown by the readers below and by main for a scenario it refuses. main prints `why` and exits
// with 1, so the text has to make sense on its own.
struct BadScenario {
  std::string why;
};

// Whole numbers and fractions both pass. The value stays a double here; callers that need a float
// or an int narrow it after their own range checks.
double Number(const json& j, const char* what) {
  if (!j.is_number()) throw BadScenario{std::string(what) + " must be a number"};
  const double v = j.get<double>();
  if (!std::isfinite(v)) throw BadScenario{std::string(what) + " must be finite"};
  return v;
}

// Both numbers are reported under the same `what`, so an error names the pair and not the
// coordinate.
inward::Vector2 Pair(const json& j, const char* what) {
  if (!j.is_array() || j.size() != 2) throw BadScenario{std::string(what) + " must be [x, y]"};
  return {static_cast<float>(Number(j[0], what)), static_cast<float>(Number(j[1], what))};
}

// Returns a reference into `o`, so the parsed scenario must outlive what is read from it; main
// keeps it for the whole try block. `where` tells the user which collider or ball lacks the key.
const json& Member(const json& o, const char* key, const std::string& where) {
  auto it = o.find(key);
  if (it == o.end()) throw BadScenario{where + ": missing \"" + key + "\""};
  return *it;
}

json ReadScenario(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw BadScenario{"cannot read " + path};
  std::string text;
  char buf[65536];
  // The last block is usually short: read() then fails but gcount() is still above zero. A
  // 70000-byte file gives 65536 bytes, then 4464 with the stream failed, then 0, which ends the
  // loop.
  while (in.read(buf, sizeof buf) || in.gcount() > 0) {
    text.append(buf, static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxScenarioBytes) throw BadScenario{path + " is larger than 16 MiB"};
  }
  int depth = 0;
  bool tooDeep = false;
  // The final `false` turns parse exceptions off, so broken JSON comes back as a discarded value,
  // which is tested below.
  json j = json::parse(
      text,
      [&](int d, json::parse_event_t, json&) {
        depth = d;
        // Once set, the flag stays set and the callback refuses every later value, so the rest of
        // an overly nested file is not kept.
        if (d > kMaxDepth) tooDeep = true;
        return !tooDeep;
      },
      false);
  // This test must come before the one for a discarded value: refusing values in the callback can
  // discard the root too, and the message would then wrongly say the file is not JSON.
  if (tooDeep) throw BadScenario{path + " is nested too deeply"};
  if (j.is_discarded()) throw BadScenario{path + " is not JSON"};
  if (!j.is_object()) throw BadScenario{path + ": the scenario must be an object"};
  (void)depth;
  return j;
}

// Nine significant digits are enough to read back exactly the same float, so a comparing model
// loses nothing. 0.1f prints as 0.100000001.
std::string Num(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
  return buf;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace inward;
  std::uint32_t seed = 1;
  std::string path;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::printf("usage: inward-sim [--seed N] SCENARIO.json\n");
      return 0;
    }
    // A --seed with nothing after it fails this test, and the leading dash fails the next one, so
    // it ends in the usage message.
    if (a == "--seed" && i + 1 < argc) {
      char* end = nullptr;
      const unsigned long long v = std::strtoull(argv[++i], &end, 10);
      // `*end` catches trailing characters, as in "12x". Parsing into a wider type lets 4294967296
      // be refused instead of wrapping to 0 in the 32-bit seed.
      if (!end || *end || v > 0xffffffffull) {
        std::fprintf(stderr, "inward-sim: --seed takes a whole number from 0 to 4294967295\n");
        return 2;
      }
      seed = static_cast<std::uint32_t>(v);
    } else if (!a.empty() && a[0] != '-' && path.empty()) {
      // Only one path is taken: a second plain argument finds `path` filled and falls through to
      // the usage error.
      path = a;
    } else {
      std::fprintf(stderr, "usage: inward-sim [--seed N] SCENARIO.json\n");
      return 2;
    }
  }
  if (path.empty()) {
    std::fprintf(stderr, "usage: inward-sim [--seed N] SCENARIO.json\n");
    return 2;
  }
  Debug::SetEchoToStderr(false);
  try {
    const json s = ReadScenario(path);
    const float radial = static_cast<float>(Number(Member(s, "radial", "scenario"), "radial"));
    if (radial < 0) throw BadScenario{"radial must not be negative"};
    const double waitFrame = Number(Member(s, "waitFrame", "scenario"), "waitFrame");
    const double stepsD = Number(Member(s, "steps", "scenario"), "steps");
    // Read as a double and compared with its floor, so 5 and 5.0 pass and 2.5 does not. The upper
    // bound keeps the later cast to int in range.
    if (waitFrame < 0 || waitFrame > 1e6 || waitFrame != std::floor(waitFrame)) throw BadScenario{"waitFrame must be a whole number from 0"};
    if (stepsD < 0 || stepsD > kMaxSteps || stepsD != std::floor(stepsD)) throw BadScenario{"steps must be a whole number from 0 to 10000000"};
    const json& colliders = Member(s, "colliders", "scenario");
    const json& ballsJson = Member(s, "balls", "scenario");
    if (!colliders.is_array()) throw BadScenario{"colliders must be an array"};
    if (!ballsJson.is_array() || ballsJson.size() > kMaxBalls) throw BadScenario{"balls must be an array of at most 10000 balls"};

    // Colliders and balls are checked while they are being built, so an error there leaves a
    // half-built scene. The exception then destroys this local engine, and no step line has been
    // printed, because stepping starts after the last ball.
    Engine engine(EngineOptions{true, 1.0 / 60, seed});
    // Keyed by the collider's address, which is what a ball reports as its last contact. Two
    // colliders may share an id; both then print the same text.
    std::map<const Collider2D*, std::string> ids;
    for (std::size_t i = 0; i < colliders.size(); ++i) {
      const json& c = colliders[i];
      const std::string where = "collider " + std::to_string(i);
      if (!c.is_object()) throw BadScenario{where + " must be an object"};
      const json& id = Member(c, "id", where);
      const json& type = Member(c, "type", where);
      if (!id.is_string() || !type.is_string()) throw BadScenario{where + ": id and type must be strings"};
      GameObject* o = engine.ActiveScene().CreateObject(id.get<std::string>());
      Collider2D* made = nullptr;
      const std::string t = type.get<std::string>();
      if (t == "polygon") {
        const json& pts = Member(c, "points", where);
        if (!pts.is_array() || pts.size() < 3 || pts.size() > 1024) throw BadScenario{where + ": points must hold 3 to 1024 points"};
        std::vector<Vector2> points;
        for (const json& p : pts) points.push_back(Pair(p, "a point"));
        // A polygon's object is not moved: the points go to the collider as written. Circles and
        // boxes take their place from the object's transform instead.
        made = o->AddComponent<PolygonCollider2D>(std::move(points));
      } else if (t == "circle") {
        const Vector2 centre = Pair(Member(c, "center", where), "center");
        o->transform.SetPosition({centre.x, centre.y, 0});
        const float r = static_cast<float>(Number(Member(c, "radius", where), "radius"));
        if (r <= 0) throw BadScenario{where + ": radius must be positive"};
        made = o->AddComponent<CircleCollider2D>(r);
      } else if (t == "box") {
        const Vector2 centre = Pair(Member(c, "center", where), "center");
        const Vector2 size = Pair(Member(c, "size", where), "size");
        if (size.x <= 0 || size.y <= 0) throw BadScenario{where + ": size must be positive"};
        o->transform.SetPosition({centre.x, centre.y, 0});
        // The angle is optional; without it the box keeps the rotation the object was created
        // with.
        if (c.contains("angle")) o->transform.SetRotation(static_cast<float>(Number(c["angle"], "angle")));
        made = o->AddComponent<BoxCollider2D>(size);
      } else {
        throw BadScenario{where + ": type must be polygon, circle or box"};
      }
      ids[made] = id.get<std::string>();
    }

    // The mode is one setting for the whole run, so it is settled before any ball exists. Healths
    // of -1 and -1 leave it true, -1 and 5 make it false, and so does an empty list.
    WS::crrentMode = !ballsJson.empty();
    for (const json& b : ballsJson) {
      if (!b.is_object()) throw BadScenario{"every ball must be an object"};
      // The launch loop below reads b["health"] without looking for the key, which on a const
      // object is only valid because this pass has proved it is there.
      if (!b.contains("health") || !b["health"].is_number_integer()) throw BadScenario{"every ball needs a whole-number health"};
      if (b["health"].get<long long>() != -1) WS::crrentMode = false;
    }
    GameObject* set = engine.ActiveScene().CreateObject("Balls");
    // The object is off while the controller is added and configured, and goes on only afterwards,
    // so whatever activation sets off finds the ball count, radius, wait and sample already in
    // place.
    set->SetActive(false);
    auto* balls = set->AddComponent<NewBulletsController>();
    balls->generatingBallsAmmount = static_cast<int>(ballsJson.size());
    balls->radial = radial;
    balls->waitFrame = static_cast<int>(waitFrame);
    balls->ballSample = [](GameObject& root) {
      root.AddComponent<SpriteRenderer>();
      root.AddComponent<LinealCustomRigidBody>();
    };
    set->SetActive(true);

    // Holds the bodies in scenario order, so a ball's printed number does not depend on how the
    // controller's own list of moving balls changes.
    std::vector<LinealCustomRigidBody*> order;
    for (std::size_t i = 0; i < ballsJson.size(); ++i) {
      const json& b = ballsJson[i];
      const std::string where = "ball " + std::to_string(i);
      const Vector2 pos = Pair(Member(b, "pos", where), "pos");
      const Vector2 dir = Pair(Member(b, "dir", where), "dir");
      const double speed = Number(Member(b, "speed", where), "speed");
      const long long health = b["health"].get<long long>();
      const int kind = b.contains("movementkind") ? static_cast<int>(Number(b["movementkind"], "movementkind")) : 0;
      if (kind != 0 && kind != 1) throw BadScenario{where + ": movementkind must be 0 or 1"};
      // The upper bound fits an int, so the cast below keeps the value. A health of 0 is accepted.
      if (health < -1 || health > 1'000'000'000) throw BadScenario{where + ": health must be -1 or a count of hits"};
      balls->LaunchBall({dir.x, dir.y, 0});
      // Relies on LaunchBall having put the new body at the end of the list. Everything the
      // scenario sets is written after the launch, over whatever the launch gave the ball.
      LinealCustomRigidBody* body = balls->ballsThatAreMoving.back();
      body->transform->SetPosition({pos.x, pos.y, 0});
      body->ballDir = dir;
      body->speed = static_cast<float>(speed);
      body->health = static_cast<int>(health);
      body->movementkind = kind;
      // Called once direction, speed and kind are in place, so that it starts from the scenario's
      // values.
      body->RestartVelocity();
      if (kind == 1) body->ballDir = dir;  // the scenario's direction, pulled towards the drawn gravity
      order.push_back(body);
    }

    const long long steps = static_cast<long long>(stepsD);
    std::string line;
    for (long long k = 1; k <= steps; ++k) {
      // The step is called directly and the engine's own loop is not run, so one call is one
      // printed step for the whole set.
      balls->StepBalls();
      for (std::size_t i = 0; i < order.size(); ++i) {
        LinealCustomRigidBody* b = order[i];
        // An inactive ball is a retired one. The others keep their numbers: if ball 1 of three is
        // gone, lines for 0 and 2 still appear.
        if (!b->gameObject->ActiveSelf()) continue;
        const Vector3 p = b->transform->Position();
        line = "{\"step\": " + std::to_string(k) + ", \"ball\": " + std::to_string(i) + ", \"pos\": [" + Num(p.x) + ", " +
               Num(p.y) + "], \"dir\": [" + Num(b->ballDir.x) + ", " + Num(b->ballDir.y) + "], \"collWait\": " +
               std::to_string(b->collWait) + ", \"fixFlip\": " + std::to_string(b->fixFlip) + ", \"hit\": ";
        // No contact, and a contact with a collider that is not in the map, both print null.
        auto it = b->lastContact ? ids.find(b->lastContact) : ids.end();
        // dump() adds the quotes and escapes the id, so an id containing a quote still gives a
        // valid JSON line.
        line += it != ids.end() ? json(it->second).dump() : "null";
        line += "}\n";
        std::fputs(line.c_str(), stdout);
      }
    }
  } catch (const BadScenario& e) {
    std::fprintf(stderr, "inward-sim: %s\n", e.why.c_str());
    return 1;
  } catch (const json::exception& e) {
    // Errors raised by the JSON library itself end here, with the same exit code as a scenario
    // refused by the checks above.
    std::fprintf(stderr, "inward-sim: bad scenario: %s\n", e.what());
    return 1;
  }
  return 0;
}
