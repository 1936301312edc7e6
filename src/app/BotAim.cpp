#include "app/BotAim.h"

#include <algorithm>
#include <chrono>
#include <unordered_map>
#include <cmath>

#include "field/CloseItemChanger.h"
#include "field/GridObject.h"
#include "field/HexaGrid.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiEventSystem.h"
#include "shooting/LinealCustomRigidBody.h"
#include "shooting/NewBulletsController.h"
#include "shooting/NewCenterThrow.h"
#include "state/WS.h"

namespace inward {

namespace {

constexpr float kPi = 3.14159265f;
// What the value counts, per point of energy times the cell's weight, and for the whole board.
constexpr float kBrokenBonus = 2;     // a broken brick, on top of its energy
constexpr float kClearedBonus = 100000;
// What breaking a brick is worth by how many cells it stands out from the cells next to the ring:
// one left there ends the game at the inward step, one a cell out stands there after it, ...
constexpr float kThreat[] = {400, 60, 12, 3};

Vector2 FromDegrees(float degrees) {
  const float r = degrees * kPi / 180.f;
  return {std::cos(r), std::sin(r)};
}

float Degrees(Vector2 v) { return std::atan2(v.y, v.x) * 180.f / kPi; }

}  // namespace

void BotAim::Snapshot(const NewCenterThrow& launcher, const NewBulletsController& balls, const HexaGrid& grid) {
  shapes.clear();
  cells.clear();
  turn = {};
  turn.timeMode = WS::crrentMode;
  turn.bullets = std::clamp(launcher.currentBullets, 0, balls.generatingBallsAmmount);
  turn.hits = balls.hits;
  turn.waitFrame = balls.waitFrame;
  turn.speedFor = launcher.speedFor;
  turn.ballSpeed = balls.ballSpeed;
  turn.radial = balls.radial;
  turn.waitingTime = launcher.waitingTime;
  turn.spawn = balls.spawnPosition;
  turn.speedFor5 = launcher.speedFor5;
  for (const LinealCustomRigidBody* b : balls.allBallsHidden) {
    if (static_cast<int>(turn.pool.size()) >= std::max(1, turn.bullets)) break;
    turn.pool.push_back({b->movementkind, b->gravity, b->changeDirection});
  }

  // The ring's distance and the spacing of cells give each brick its weight: a point of energy next to
  // the ring counts most, and less the further out the brick stands.
  float nearest = 1e9f, spacing = 1e9f;
  reach = {0, 0};
  for (const GridObject* g : grid.allBricks) {
    const Vector2 p = g->transform->Position().XY();
    reach = {std::max(reach.x, std::abs(p.x)), std::max(reach.y, std::abs(p.y))};
    if (g->nearBrick) nearest = std::min(nearest, p.Magnitude());
  }
  // A finger may press anywhere on the screen: the farther out, the narrower the shot's spread.
  if (const Camera* cam = Camera::Main()) {
    const Vector2 c = cam->transform->Position().XY();
    const float h = cam->orthographicSize, w = h * cam->Aspect(), margin = 0.25f;
    const Vector2 view{std::min(w - c.x, w + c.x) - margin, std::min(h - c.y, h + c.y) - margin};
    if (view.x > 0.5f && view.y > 0.5f) reach = view;
  }
  for (std::size_t i = 0; i + 1 < grid.allBricks.size() && i < 24; ++i) {
    const Vector2 a = grid.allBricks[i]->transform->Position().XY();
    for (std::size_t j = i + 1; j < grid.allBricks.size(); ++j) {
      const float d = Vector2::Distance(a, grid.allBricks[j]->transform->Position().XY());
      if (d > 1e-3f) spacing = std::min(spacing, d);
    }
  }
  if (spacing > 1e8f) spacing = 0.5f;
  if (nearest > 1e8f) nearest = 0;
  // Inward steps from the ring, by the links the inward step follows: a brick with a danger cell among
  // its links can step into the ring at the next inward step (0), one linked to such a cell stands
  // there after it (1), and so on.
  std::unordered_map<const GridObject*, int> ringSteps;
  for (const GridObject* g : grid.allBricks) ringSteps[g] = 1000;
  const auto links = [](const GridObject* g) {
    std::vector<const GridObject*> out;
    if (!g->coli) return out;
    for (int i = 0; i < g->coli->size && i < static_cast<int>(g->coli->gridNeighbors.size()); ++i) {
      if (const GridObject* n = g->coli->gridNeighbors[static_cast<std::size_t>(i)].Get()) out.push_back(n);
    }
    return out;
  };
  for (const GridObject* g : grid.allBricks) {
    for (const GridObject* n : links(g)) {
      if (n->isDanger && !g->isDanger) ringSteps[g] = 0;
    }
  }
  for (int pass = 0; pass < 24; ++pass) {
    bool changed = false;
    for (const GridObject* g : grid.allBricks) {
      if (g->isDanger) continue;
      for (const GridObject* n : links(g)) {
        auto it = ringSteps.find(n);
        if (it != ringSteps.end() && !n->isDanger && it->second + 1 < ringSteps[g]) {
          ringSteps[g] = it->second + 1;
          changed = true;
        }
      }
    }
    if (!changed) break;
  }

  const bool triggers = Physics2D::Current().queriesHitTriggers;
  for (Collider2D* c : Engine::Current().ActiveScene().FindObjectsOfType<Collider2D>()) {
    if (!c->IsInPhysics() || (c->isTrigger && !triggers)) continue;
    const int layer = c->gameObject->layer;
    if (layer < 0 || layer > 31 || !((Layers::DefaultRaycastMask >> layer) & 1)) continue;
    const Transform& t = *c->transform;
    Shape s;
    s.position = t.Position();
    s.layer = layer;
    s.trigger = c->isTrigger;
    s.ballSetWall = c->gameObject->GetComponent<NewBulletsController>() == &balls;
    const auto world = [&](Vector2 local) {
      const Vector3 w = t.TransformPoint({local.x, local.y, 0});
      return Vector2{w.x - s.position.x, w.y - s.position.y};
    };
    if (const auto* poly = dynamic_cast<const PolygonCollider2D*>(c)) {
      for (Vector2 p : poly->Points()) s.points.push_back(world(p + poly->Offset()));
    } else if (const auto* box = dynamic_cast<const BoxCollider2D*>(c)) {
      const Vector2 h = box->Size() * 0.5f, o = box->Offset();
      for (Vector2 corner : {Vector2{-h.x, -h.y}, Vector2{h.x, -h.y}, Vector2{h.x, h.y}, Vector2{-h.x, h.y}})
        s.points.push_back(world(corner + o));
    } else if (const auto* circle = dynamic_cast<const CircleCollider2D*>(c)) {
      const Vector3 scale = t.LossyScale();
      s.radius = circle->Radius() * std::max(std::abs(scale.x), std::abs(scale.y));
      s.circleOffset = world(circle->Offset());
    } else {
      continue;
    }
    if (const GridObject* g = c->gameObject->GetComponent<GridObject>()) {
      if (!g->hasSomething || g->isDanger) continue;
      Cell cell;
      cell.brickType = g->brickType;
      cell.energy = g->energy;
      cell.scoreEnergy = g->scoreEnergy;
      cell.energyStoredValue = g->energyStoredValue;
      const auto steps = ringSteps.find(g);
      const float byDistance = std::max(0.f, (s.position.XY().Magnitude() - nearest) / spacing);
      const float out = steps != ringSteps.end() && steps->second < 1000 ? static_cast<float>(steps->second) : byDistance;
      cell.nearBrick = out < 0.5f;
      cell.weight = 1 + 6 / ((1 + out) * (1 + out));
      const auto ring = static_cast<std::size_t>(std::lround(out));
      cell.threat = ring < std::size(kThreat) ? kThreat[ring] : 0;
      s.cell = static_cast<int>(cells.size());
      cells.push_back(cell);
    }
    shapes.push_back(std::move(s));
  }
}

BotAim::Outcome BotAim::FlyTurn(const std::vector<Part>& plan, std::uint32_t flightSeed) const {
  Outcome out;
  // Everything below lives in the private engine: while it exists it is the current one, so the
  // game's own ball set, launcher and cells run there, on its clock, random source and physics.
  Engine engine(EngineOptions{true, 0.02, flightSeed});
  GridObject::EnsureLayers();
  Scene& scene = engine.ActiveScene();

  GameObject* setObject = scene.CreateObject("Balls");
  setObject->SetActive(false);
  auto* set = setObject->AddComponent<NewBulletsController>();
  set->generatingBallsAmmount = std::max(1, turn.bullets);
  set->radial = turn.radial;
  set->waitFrame = turn.waitFrame;
  set->ballSpeed = turn.ballSpeed;
  set->hits = turn.hits;
  set->spawnPosition = turn.spawn;
  set->ballSample = [](GameObject& root) { root.AddComponent<LinealCustomRigidBody>(); };
  // The latch stays closed: the end of the flown turn is this loop's to see, and the game's turn
  // counter and stores are never reached from here.
  set->lockCoroutine = true;

  std::vector<GridObject*> bricks(cells.size(), nullptr);
  for (const Shape& s : shapes) {
    GameObject* o = setObject;
    if (!s.ballSetWall) {
      o = scene.CreateObject(s.cell >= 0 ? "Cell" : "Wall");
      o->transform.SetPosition(s.position);
      o->layer = s.layer;
    }
    Collider2D* made = nullptr;
    if (s.points.empty()) {
      auto* circle = o->AddComponent<CircleCollider2D>(s.radius);
      circle->SetOffset(s.ballSetWall ? s.position.XY() + s.circleOffset : s.circleOffset);
      made = circle;
    } else {
      std::vector<Vector2> points = s.points;
      if (s.ballSetWall) {
        for (Vector2& p : points) p = p + s.position.XY();
      }
      made = o->AddComponent<PolygonCollider2D>(std::move(points));
    }
    made->isTrigger = s.trigger;
    if (s.cell >= 0) {
      const Cell& c = cells[static_cast<std::size_t>(s.cell)];
      auto* g = o->AddComponent<GridObject>();
      g->brickType = c.brickType;
      g->energy = c.energy;
      g->scoreEnergy = c.scoreEnergy;
      g->energyStoredValue = c.energyStoredValue;
      g->nearBrick = c.nearBrick;
      g->hasSomething = true;
      g->isDanger = false;
      bricks[static_cast<std::size_t>(s.cell)] = g;
    }
  }

  GameObject* launcherObject = scene.CreateObject("Launcher");
  auto* nct = launcherObject->AddComponent<NewCenterThrow>();
  nct->speedFor5 = turn.speedFor5;
  nct->speedFor = turn.speedFor;
  nct->currentBullets = turn.bullets;
  nct->waitingTime = turn.waitingTime;
  nct->fixBug = false;
  nct->newBulletsController = set;
  set->nct = nct;
  setObject->SetActive(true);
  for (std::size_t i = 0; i < set->allBallsHidden.size() && i < turn.pool.size(); ++i) {
    LinealCustomRigidBody* b = set->allBallsHidden[i];
    b->movementkind = turn.pool[i].movementkind;
    b->gravity = turn.pool[i].gravity;
    b->changeDirection = turn.pool[i].changeDirection;
  }

  // The held pointer: each shot goes towards the stretch of the stream its ball belongs to.
  const auto aimAt = [&] {
    Vector2 p = plan.empty() ? Vector2{0, 1} : plan.front().aimPoint;
    for (const Part& part : plan) {
      if (nct->wLaunch >= part.fromBall) p = part.aimPoint;
    }
    nct->direction = {p.x, p.y, 0};
  };
  aimAt();
  nct->InitiateShooting();
  for (int step = 0; step < maxSteps; ++step) {
    aimAt();
    engine.Frame(0.02);
    out.ballSteps += static_cast<long long>(set->ballsThatAreMoving.size());
    bool any = false;
    for (const GridObject* g : bricks) any = any || (g->hasSomething && !g->isDanger);
    if (!any) {
      out.cleared = true;
      break;
    }
    if (!nct->ballsLaunching && set->ballsThatAreMoving.empty()) break;
  }

  for (std::size_t i = 0; i < cells.size(); ++i) {
    const Cell& c = cells[i];
    const GridObject* g = bricks[i];
    const bool standing = g->hasSomething && !g->isDanger;
    const int taken = standing ? c.energy - std::max(g->energy, 0) : c.energy;
    out.energyTaken += taken;
    out.value += c.weight * static_cast<float>(taken);
    if (!standing) {
      ++out.broken;
      out.value += c.weight * kBrokenBonus + c.threat;
    } else if (c.nearBrick) {
      ++out.nearLeft;
    }
  }
  if (out.cleared) out.value += kClearedBonus;
  return out;
}

Vector2 BotAim::AimPointFor(float degrees) const {
  const Vector2 d = FromDegrees(degrees);
  // As far out as the board goes that way: the farther from the centre, the narrower the spread.
  float t = 1e9f;
  if (std::abs(d.x) > 1e-6f) t = std::min(t, reach.x / std::abs(d.x));
  if (std::abs(d.y) > 1e-6f) t = std::min(t, reach.y / std::abs(d.y));
  t = std::clamp(t, 0.5f, 12.f);
  return d * t;
}

BotAim::Outcome BotAim::Fly(const NewCenterThrow& launcher, const NewBulletsController& balls, const HexaGrid& grid,
                            Vector2 aimPoint) {
  Snapshot(launcher, balls, grid);
  return FlyTurn({Part{0, aimPoint, {}}}, seed);
}

BotAim::Outcome BotAim::Fly(const NewCenterThrow& launcher, const NewBulletsController& balls, const HexaGrid& grid,
                            const std::vector<Part>& plan, std::uint32_t flightSeed) {
  Snapshot(launcher, balls, grid);
  return FlyTurn(plan, flightSeed);
}

BotAim::Choice BotAim::Choose(const NewCenterThrow& launcher, const NewBulletsController& balls,
                              const HexaGrid& grid) {
  const auto began = std::chrono::steady_clock::now();
  Snapshot(launcher, balls, grid);
  Choice best;
  const Camera* cam = Camera::Main();
  const UiEventSystem* ui = Engine::Current().FindService<UiEventSystem>();
  // The point a press lands on, as the launcher will read it back: the screen pixel's world point at
  // depth 0, off every button and out of the pause corner (shrunk towards the centre until it is).
  const auto pressPoint = [&](float degrees, Vector2& screen) {
    Vector2 p = AimPointFor(degrees);
    for (int i = 0; i < 12; ++i) {
      if (!cam) return p;
      const Vector3 s = cam->WorldToScreenPoint({p.x, p.y, 0});
      const Vector3 back = cam->ScreenToWorldPoint({s.x, s.y, -cam->transform->Position().z});
      const bool corner = back.x < -1.5f && back.y > 4.4f;
      if (!corner && !(ui && ui->ButtonAt({s.x, s.y}))) {
        screen = {s.x, s.y};
        return back.XY();
      }
      p = p * 0.85f;
    }
    screen = {};
    return Vector2{};
  };
  struct Tried {
    float degrees;
    Vector2 point, screen;
    Outcome outcome;
  };
  std::vector<Part> plan;
  int flights = 0;
  int wanted = turn.timeMode ? std::clamp(turn.bullets / std::max(1, ballsPerPart), 1, std::max(1, maxParts))
                             : std::clamp(turn.bullets / std::max(1, ballsPerPartHits), 1, std::max(1, maxPartsHits));
  int n = std::max(1, turn.timeMode ? samples : samplesHits);
  int firstCoarse = coarse, laterAround = laterCoarse, rounds = refine;
  // The budget: one probe flight tells what a flight costs; the straight-on shots come on top.
  int straightOn = 0;
  for (const Cell& c : cells) straightOn += static_cast<int>(cells.size()) <= straightOnBricks || c.threat >= kThreat[1];
  {
    Vector2 screen;
    const Vector2 probe = pressPoint(90, screen);
    const long long cost = std::max<long long>(1, FlyTurn({Part{0, probe, screen}}, seed).ballSteps);
    ++flights;
    const auto total = [&](int parts) {
      return cost * n * ((firstCoarse + straightOn + 2 * rounds) + (parts - 1) * (laterAround + straightOn + 2 * rounds));
    };
    if (total(1) > budgetBallSteps) n = 1;
    if (total(1) > budgetBallSteps) {
      firstCoarse = std::min(firstCoarse, 18);
      rounds = std::min(rounds, 2);
    }
    while (wanted > 1 && total(wanted) > budgetBallSteps) --wanted;
  }
  const int parts = wanted;
  Outcome chosen;
  for (int part = 0; part < parts; ++part) {
    const int fromBall = part * turn.bullets / parts;
    std::vector<Tried> tried;
    const auto fly = [&](float degrees) {
      Tried t{degrees, {}, {}, {}};
      t.point = pressPoint(degrees, t.screen);
      if (t.point.SqrMagnitude() < 0.25f) return;  // nowhere off the buttons that way
      std::vector<Part> trial = plan;
      trial.push_back(Part{fromBall, t.point, t.screen});
      int worstNearLeft = 0;
      for (int k = 0; k < n; ++k) {
        const Outcome o = FlyTurn(trial, seed + static_cast<std::uint32_t>(k));
        worstNearLeft = std::max(worstNearLeft, o.nearLeft);
        ++flights;
        t.outcome.value += o.value / static_cast<float>(n);
        t.outcome.broken += o.broken;
        t.outcome.nearLeft += o.nearLeft;
        t.outcome.energyTaken += o.energyTaken;
        t.outcome.cleared = t.outcome.cleared || o.cleared;
      }
      // The worst draw counts for the bricks that can step into the ring: a plan that takes them only
      // in some draws leaves them standing in as many games.
      t.outcome.value -= kThreat[0] * (static_cast<float>(worstNearLeft) - static_cast<float>(t.outcome.nearLeft) / static_cast<float>(n));
      t.outcome.broken /= n;
      t.outcome.nearLeft = worstNearLeft;
      t.outcome.energyTaken /= n;
      tried.push_back(t);
    };
    const int around = part == 0 ? firstCoarse : laterAround;
    const float step = 360.f / static_cast<float>(std::max(1, around));
    for (int i = 0; i < around; ++i) fly(step * (static_cast<float>(i) + 0.5f));
    // Straight on: every brick while few are left, and always those next to the ring and a cell out
    // (a ball that meets them first takes them whatever the bounces do).
    const bool few = static_cast<int>(cells.size()) <= straightOnBricks;
    for (const Shape& s : shapes) {
      if (s.cell < 0) continue;
      const Cell& c = cells[static_cast<std::size_t>(s.cell)];
      if (few || c.threat >= kThreat[1]) fly(Degrees(s.position.XY()));
    }
    const auto bestOf = [&]() -> const Tried* {
      const Tried* b = nullptr;
      for (const Tried& t : tried) {
        if (!b || t.outcome.value > b->outcome.value) b = &t;
      }
      return b;
    };
    float half = step / 2;
    for (int r = 0; r < rounds && !tried.empty(); ++r, half /= 2) {
      const float centre = bestOf()->degrees;
      fly(centre - half);
      fly(centre + half);
    }
    const Tried* b = bestOf();
    if (!b) break;
    plan.push_back(Part{fromBall, b->point, b->screen});
    chosen = b->outcome;
    if (chosen.cleared) break;  // the board goes: the rest of the stream does not matter
  }
  if (!plan.empty()) {
    best.parts = plan;
    best.aimPoint = plan.front().aimPoint;
    best.screenPoint = plan.front().screenPoint;
    best.value = chosen.value;
    best.cleared = chosen.cleared;
    best.broken = chosen.broken;
    best.nearLeft = chosen.nearLeft;
  }
  best.tried = flights;
  best.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
  return best;
}

}  // namespace inward
