// Circle casts over a full board: the ball step's query (200 balls per fixed step), ours against
// Box2D 2.4 doing the same casts the way its users would (static polygons in a b2DynamicTree, the
// swept box queried, b2ShapeCast per candidate, hits sorted).
//
//   ./inward_bench --benchmark_filter=Cast --benchmark_repetitions=5
//
// Two inputs. The fixed one casts the same 200 balls every iteration: caches and branch predictors
// learn it, which flatters both libraries. The varied one (CircleCastBoardSteps) cycles through
// kSteps different steps of 200 balls spread over the whole board, one step per iteration, the same
// steps for both libraries: that is the figure to compare.
//
// The set-up checks that both find the same hits before anything is timed, within what Box2D's
// b2ShapeCast is built to do: it stops about a linear slop (0.005) short of contact and counts as
// touching what passes within that slop, and a cast that starts overlapping a shape comes back as
// lambda 0 or as no hit depending on where its first support point lies (and as no hit when the
// ball's centre is inside). So a hit that only one side reports is a disagreement unless it starts
// overlapping or the path's true clearance lies in the slop band; matched hits must agree to the
// slop along the surface normal.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "platform/physics/BoxCollider2D.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PolygonCollider2D.h"

#if INWARD_HAVE_BOX2D
#include <box2d/b2_distance.h>
#include <box2d/box2d.h>
#endif

namespace inward {
namespace {

constexpr int kCastsPerStep = 200;
constexpr int kSteps = 32;  // varied steps, cycled one per iteration
constexpr float kBallRadius = 0.08f;
constexpr float kHexRadius = 0.2f;
constexpr float kSpacingX = 0.4f;   // cells of a row
constexpr float kSpacingY = 0.36f;  // rows; odd rows shift by half a cell
constexpr int kRows = 16;
constexpr int kColumns = 19;

struct CastInput {
  Vector2 origin, direction;
  float distance;
};

struct WallBox {
  Vector2 centre, size;
};

// A board like the game's: staggered rows of flat hexagon cells (the two in the middle left out
// for the launcher), four walls and the two border blockers, all as real objects with colliders.
struct Board {
  Engine engine;
  std::vector<std::vector<Vector2>> hexagons;  // world points, for the Box2D copy
  std::vector<WallBox> walls;
  std::vector<CastInput> casts;               // the fixed step
  std::vector<std::vector<CastInput>> steps;  // the varied steps
  std::map<const Collider2D*, int> shapeIndex;  // hexagons first, then walls, as in the Box2D copy

  Board() {
    std::vector<Vector2> local;
    for (int i = 0; i < 6; ++i) {
      const float a = 60.f * static_cast<float>(i) * Mathf::Deg2Rad;
      local.push_back({kHexRadius * std::cos(a), kHexRadius * std::sin(a)});
    }
    const float x0 = -0.5f * kSpacingX * (kColumns - 1), y0 = -0.5f * kSpacingY * (kRows - 1);
    GameObject* grid = engine.ActiveScene().CreateObject("grid");
    for (int row = 0; row < kRows; ++row) {
      for (int col = 0; col < kColumns; ++col) {
        const Vector2 p{x0 + kSpacingX * (static_cast<float>(col) + (row % 2 ? 0.5f : 0.f)), y0 + kSpacingY * static_cast<float>(row)};
        if (p.SqrMagnitude() < 0.1f) continue;  // the launcher's spot
        GameObject* cell = grid->CreateChild("cell");
        cell->transform.SetPosition(p);
        shapeIndex[cell->AddComponent<PolygonCollider2D>(local)] = static_cast<int>(hexagons.size());
        std::vector<Vector2> world;
        for (Vector2 q : local) world.push_back(p + q);
        hexagons.push_back(world);
      }
    }
    const float halfW = 0.5f * kSpacingX * kColumns + 0.3f, halfH = 0.5f * kSpacingY * kRows + 0.4f;
    walls = {{{-halfW, 0}, {0.2f, 2 * halfH}}, {{halfW, 0}, {0.2f, 2 * halfH}},
             {{0, halfH}, {2 * halfW, 0.2f}},  {{0, -halfH}, {2 * halfW, 0.2f}},
             {{0, halfH - 0.25f}, {3, 0.15f}}, {{0, -halfH + 0.25f}, {3, 0.15f}}};
    for (const WallBox& w : walls) {
      GameObject* o = engine.ActiveScene().CreateObject("wall");
      o->transform.SetPosition(w.centre);
      const int index = static_cast<int>(shapeIndex.size());  // hexagons are all in by now
      shapeIndex[o->AddComponent<BoxCollider2D>(w.size)] = index;
    }
    // Balls all over the board, flying any way; a ball may start touching or overlapping cells, but
    // its centre is never inside one.
    auto makeStep = [&](std::mt19937& rng) {
      auto uni = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
      std::vector<CastInput> step;
      while (step.size() < kCastsPerStep) {
        const Vector2 origin{uni(-halfW, halfW), uni(-halfH, halfH)};
        const float a = uni(0, 2 * Mathf::PI);
        if (Physics2D::OverlapPoint(origin)) continue;
        step.push_back({origin, {std::cos(a), std::sin(a)}, uni(0.15f, 0.3f)});
      }
      return step;
    };
    std::mt19937 fixedRng(12345);
    casts = makeStep(fixedRng);
    std::mt19937 variedRng(67890);
    for (int i = 0; i < kSteps; ++i) steps.push_back(makeStep(variedRng));
  }
};

Board& TheBoard() {
  static auto* board = new Board();  // lives for the whole run: no teardown inside timings
  return *board;
}

void BM_CircleCastBoard_Inward(benchmark::State& state) {
  Board& b = TheBoard();
  size_t hits = 0;
  for (auto _ : state) {
    for (const CastInput& c : b.casts) {
      std::vector<RaycastHit2D> result = Physics2D::CircleCastAll(c.origin, kBallRadius, c.direction, c.distance);
      hits += result.size();
      benchmark::DoNotOptimize(result.data());
    }
  }
  state.counters["hitsPerStep"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CircleCastBoard_Inward)->Unit(benchmark::kMicrosecond);

// The form the ball controller uses: one result array kept across casts.
void BM_CircleCastBoard_InwardReusedResults(benchmark::State& state) {
  Board& b = TheBoard();
  std::vector<RaycastHit2D> result;
  size_t hits = 0;
  for (auto _ : state) {
    for (const CastInput& c : b.casts) {
      hits += static_cast<size_t>(Physics2D::CircleCastAll(c.origin, kBallRadius, c.direction, c.distance, result));
      benchmark::DoNotOptimize(result.data());
    }
  }
  state.counters["hitsPerStep"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CircleCastBoard_InwardReusedResults)->Unit(benchmark::kMicrosecond);

// The same two forms over the varied steps.
void BM_CircleCastBoardSteps_Inward(benchmark::State& state) {
  Board& b = TheBoard();
  size_t hits = 0, step = 0;
  for (auto _ : state) {
    for (const CastInput& c : b.steps[step]) {
      std::vector<RaycastHit2D> result = Physics2D::CircleCastAll(c.origin, kBallRadius, c.direction, c.distance);
      hits += result.size();
      benchmark::DoNotOptimize(result.data());
    }
    step = (step + 1) % b.steps.size();
  }
  state.counters["hitsPerStep"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CircleCastBoardSteps_Inward)->Unit(benchmark::kMicrosecond);

void BM_CircleCastBoardSteps_InwardReusedResults(benchmark::State& state) {
  Board& b = TheBoard();
  std::vector<RaycastHit2D> result;
  size_t hits = 0, step = 0;
  for (auto _ : state) {
    for (const CastInput& c : b.steps[step]) {
      hits += static_cast<size_t>(Physics2D::CircleCastAll(c.origin, kBallRadius, c.direction, c.distance, result));
      benchmark::DoNotOptimize(result.data());
    }
    step = (step + 1) % b.steps.size();
  }
  state.counters["hitsPerStep"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CircleCastBoardSteps_InwardReusedResults)->Unit(benchmark::kMicrosecond);

#if INWARD_HAVE_BOX2D

struct Box2DBoard {
  b2DynamicTree tree;
  std::vector<b2PolygonShape> shapes;
  std::vector<b2DistanceProxy> proxies;
  b2CircleShape ball;
  b2DistanceProxy ballProxy;

  explicit Box2DBoard(const Board& board) {
    for (const auto& hex : board.hexagons) {
      b2Vec2 pts[6];
      for (size_t i = 0; i < 6; ++i) pts[i].Set(hex[i].x, hex[i].y);
      b2PolygonShape s;
      s.Set(pts, 6);
      shapes.push_back(s);
    }
    for (const WallBox& w : board.walls) {
      b2PolygonShape s;
      s.SetAsBox(w.size.x / 2, w.size.y / 2, b2Vec2(w.centre.x, w.centre.y), 0);
      shapes.push_back(s);
    }
    proxies.resize(shapes.size());
    for (size_t i = 0; i < shapes.size(); ++i) {
      proxies[i].Set(&shapes[i], 0);
      b2AABB box;
      b2Transform id;
      id.SetIdentity();
      shapes[i].ComputeAABB(&box, id, 0);
      tree.CreateProxy(box, reinterpret_cast<void*>(i));
    }
    // b2ShapeCast takes the polygons' skin (b2_polygonRadius) back off, so with the default skin
    // its contact distance is the ball's own radius: both libraries answer the same question.
    ball.m_radius = kBallRadius;
    ball.m_p.SetZero();
    ballProxy.Set(&ball, 0);
  }

  struct Hit {
    float lambda;
    int shape;
    b2Vec2 point, normal;
  };

  // One cast: candidates from the tree by the swept box, an exact cast on each, sorted by distance.
  void Cast(const CastInput& c, std::vector<Hit>& hits) {
    hits.clear();
    const b2Vec2 p0(c.origin.x, c.origin.y);
    const b2Vec2 move(c.direction.x * c.distance, c.direction.y * c.distance);
    const b2Vec2 p1 = p0 + move;
    const float r = ball.m_radius;
    b2AABB swept;
    swept.lowerBound.Set(std::min(p0.x, p1.x) - r, std::min(p0.y, p1.y) - r);
    swept.upperBound.Set(std::max(p0.x, p1.x) + r, std::max(p0.y, p1.y) + r);
    struct Query {
      Box2DBoard* self;
      const b2Vec2* start;
      const b2Vec2* move;
      std::vector<Hit>* out;
      bool QueryCallback(int32 id) {
        const int i = static_cast<int>(reinterpret_cast<uintptr_t>(self->tree.GetUserData(id)));
        b2ShapeCastInput in;
        in.proxyA = self->proxies[static_cast<size_t>(i)];
        in.proxyB = self->ballProxy;
        in.transformA.SetIdentity();
        in.transformB.Set(*start, 0);
        in.translationB = *move;
        b2ShapeCastOutput outcome;
        if (b2ShapeCast(&outcome, &in)) out->push_back({outcome.lambda, i, outcome.point, outcome.normal});
        return true;
      }
    } query{this, &p0, &move, &hits};
    tree.Query(&query, swept);
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.lambda < b.lambda; });
  }
};

Box2DBoard& TheBox2DBoard() {
  static auto* board = new Box2DBoard(TheBoard());
  return *board;
}

// Exact clearance between the cast's centre path (a point when its distance is 0) and a shape.
float Clearance(Box2DBoard& box, const CastInput& c, int shape) {
  b2EdgeShape path;
  b2CircleShape point;
  const b2Vec2 a(c.origin.x, c.origin.y);
  path.SetTwoSided(a, a + b2Vec2(c.direction.x * c.distance, c.direction.y * c.distance));
  point.m_radius = 0;
  point.m_p = a;
  b2DistanceInput in;
  in.proxyA = box.proxies[static_cast<size_t>(shape)];
  if (c.distance > 0) {
    in.proxyB.Set(&path, 0);
  } else {
    in.proxyB.Set(&point, 0);
  }
  in.transformA.SetIdentity();
  in.transformB.SetIdentity();
  in.useRadii = false;
  b2SimplexCache cache;
  cache.count = 0;
  b2DistanceOutput out;
  b2Distance(&out, &cache, &in);
  return out.distance;
}

// Both libraries must see the same board: per cast the same shapes in the same order at the same
// distances, but for hits inside Box2D's slop band (see the top of the file).
bool SameHitsAsBox2D() {
  static const bool same = [] {
    Board& b = TheBoard();
    Box2DBoard& box = TheBox2DBoard();
    std::vector<CastInput> every = b.casts;  // the fixed step and every varied one
    for (const auto& step : b.steps) every.insert(every.end(), step.begin(), step.end());
    std::vector<Box2DBoard::Hit> theirs;
    int ourTotal = 0, theirTotal = 0, inSlop = 0, startOverlaps = 0, disagreements = 0;
    float widestGap = 0;
    for (size_t i = 0; i < every.size(); ++i) {
      const CastInput& c = every[i];
      const auto ours = Physics2D::CircleCastAll(c.origin, kBallRadius, c.direction, c.distance);
      box.Cast(c, theirs);
      ourTotal += static_cast<int>(ours.size());
      theirTotal += static_cast<int>(theirs.size());
      std::map<int, float> mine, box2d;
      std::map<int, Vector2> normals;
      for (const auto& h : ours) {
        mine[b.shapeIndex.at(h.collider)] = h.distance;
        normals[b.shapeIndex.at(h.collider)] = h.normal;
      }
      for (const auto& h : theirs) box2d[h.shape] = h.lambda * c.distance;
      std::map<int, int> all;
      for (auto [k, v] : mine) all[k] |= 1;
      for (auto [k, v] : box2d) all[k] |= 2;
      for (auto [shape, who] : all) {
        if (who == 3) {
          const float along = std::fabs(Vector2::Dot(c.direction, normals[shape]));
          widestGap = std::max(widestGap, std::fabs(mine[shape] - box2d[shape]) * along);
          continue;
        }
        if (Clearance(box, {c.origin, c.direction, 0}, shape) < kBallRadius + 2 * b2_linearSlop) {
          ++startOverlaps;
          continue;
        }
        const float clearance = Clearance(box, c, shape);
        if (clearance >= kBallRadius - 1e-4f && clearance <= kBallRadius + 2 * b2_linearSlop) {
          ++inSlop;
          continue;
        }
        ++disagreements;
        std::fprintf(stderr, "cast %zu: shape %d only %s, clearance %g\n", i, shape, who == 1 ? "ours" : "Box2D",
                     static_cast<double>(clearance));
      }
    }
    std::fprintf(stderr,
                 "%zu casts: hits ours %d, Box2D %d; one-sided at a start overlap %d, within the slop %d; "
                 "disagreements %d; largest gap along the normal %.5f\n",
                 every.size(), ourTotal, theirTotal, startOverlaps, inSlop, disagreements,
                 static_cast<double>(widestGap));
    return disagreements == 0 && widestGap < 2 * b2_linearSlop;
  }();
  return same;
}

void BM_CircleCastBoard_Box2D(benchmark::State& state) {
  Box2DBoard& box = TheBox2DBoard();
  if (!SameHitsAsBox2D()) {
    state.SkipWithError("Box2D and Physics2D disagree on the board's hits");
    return;
  }
  Board& b = TheBoard();
  std::vector<Box2DBoard::Hit> hits;
  size_t count = 0;
  for (auto _ : state) {
    for (const CastInput& c : b.casts) {
      box.Cast(c, hits);
      count += hits.size();
      benchmark::DoNotOptimize(hits.data());
    }
  }
  state.counters["hitsPerStep"] = static_cast<double>(count) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CircleCastBoard_Box2D)->Unit(benchmark::kMicrosecond);

void BM_CircleCastBoardSteps_Box2D(benchmark::State& state) {
  Box2DBoard& box = TheBox2DBoard();
  if (!SameHitsAsBox2D()) {
    state.SkipWithError("Box2D and Physics2D disagree on the board's hits");
    return;
  }
  Board& b = TheBoard();
  std::vector<Box2DBoard::Hit> hits;
  size_t count = 0, step = 0;
  for (auto _ : state) {
    for (const CastInput& c : b.steps[step]) {
      box.Cast(c, hits);
      count += hits.size();
      benchmark::DoNotOptimize(hits.data());
    }
    step = (step + 1) % b.steps.size();
  }
  state.counters["hitsPerStep"] = static_cast<double>(count) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CircleCastBoardSteps_Box2D)->Unit(benchmark::kMicrosecond);

#endif  // INWARD_HAVE_BOX2D

}  // namespace
}  // namespace inward
