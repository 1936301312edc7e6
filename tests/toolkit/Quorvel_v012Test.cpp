/*
 * Checks a set of free-standing helpers: random draws, range and count arithmetic, the clock,
 * object search and button wiring. The integer draw is judged against probabilities that `Uniform`
 * and `QuarteredDraw` work out exactly, while the other draws are held to bounds and rough shares.
 * Tests that need a clock, a scene or random numbers create an Engine first, and the helpers act
 * on it. The lock list and the reachability setting do not belong to that engine, so the tests
 * that change them put them back at the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/io/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/io/Settings.h"
#include "toolkit/Quorvel_v012.h"

namespace inward {
namespace {

using Dist = std::map<int, double>;

// The engine's uniform integer draw over [a, b) as probabilities; a alone when b <= a.
Dist Uniform(int a, int b) {
  if (b <= a) return {{a, 1.0}};
  Dist d;
  // The upper end is left out: `Uniform(0, 4)` gives 0, 1, 2 and 3 a probability of 0.25 each.
  for (int v = a; v < b; ++v) d[v] = 1.0 / (b - a);
  return d;
}

// Exact probabilities of the quartered draw, branch by branch: the last of the n draws is uniform
// over [min, hi) whatever n is, then the half's c, then the final range.
Dist QuarteredDraw(int min, int max) {
  // For 0..9, `hi` is 10, `half` 5, `quarter` 2 and `mid` 5, which splits the range into parts of
  // 3, 2, 2 and 3 values. Each part is chosen in proportion to its size, so every value still
  // comes to 1/10.
  const int hi = max + 1, d = hi - min, half = d / 2, quarter = d / 4, mid = min + half;
  Dist out;
  for (auto [b, pb] : Uniform(min, hi)) {
    const bool lower = b < mid;
    for (auto [c, pc] : lower ? Uniform(min, mid) : Uniform(mid, hi)) {
      Dist last;
      if (lower) {
        // The part next to `mid` has exactly `quarter` values and the outer part takes what
        // rounding left over: for 0..9, 3..4 and 0..2.
        const int q = mid - quarter;
        last = c >= q ? Uniform(q, mid) : Uniform(min, q);
      } else {
        const int q = mid + quarter;
        last = c < q ? Uniform(mid, q) : Uniform(q, hi);
      }
      // Many pairs of `b` and `c` lead to the same value, so their products are summed.
      for (auto [v, pv] : last) out[v] += pb * pc * pv;
    }
  }
  return out;
}

TEST(Quorvel_v012Test, QuarteredDrawStaysInBoundsAndMatchesItsExactDistribution) {
  struct Case {
    int min, max;
  };
  // The ranges include a single value, two values, a size that divides by four, sizes that do not,
  // and a negative lower end.
  const Case cases[] = {{3, 3}, {0, 1}, {0, 7}, {0, 9}, {5, 7}, {-3, 3}, {0, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE("Random(" + std::to_string(c.min) + ", " + std::to_string(c.max) + ")");
    Engine engine(EngineOptions{true, 1.0 / 60, 20240u + static_cast<unsigned>(c.max)});
    const int draws = 40000;
    std::map<int, int> seen;
    for (int i = 0; i < draws; ++i) {
      const int v = Quorvel_v012::Random(c.min, c.max);
      ASSERT_GE(v, c.min);
      ASSERT_LE(v, c.max);
      ++seen[v];
    }
    const Dist exact = QuarteredDraw(c.min, c.max);
    double chi2 = 0;
    for (int v = c.min; v <= c.max; ++v) {
      const double expected = exact.count(v) ? exact.at(v) * draws : 0;
      // `seen[v]` creates a zero entry for a value that never came up, so the gap is reported.
      EXPECT_GT(seen[v], 0) << v << " is never drawn";
      if (expected > 0) chi2 += (seen[v] - expected) * (seen[v] - expected) / expected;
    }
    // Far above the 0.1% point of the chi-square law for these sizes, far below a wrong branch.
    const double df = std::max(1, c.max - c.min);
    // The limit grows with the number of values: for 0..7, `df` is 7 and the limit about 33.5. A
    // single-value range uses 1 for `df`, and its sum is 0.
    EXPECT_LT(chi2, df + 6 * std::sqrt(2 * df) + 4) << "empirical frequencies stray from the algorithm's";
  }
}

TEST(Quorvel_v012Test, FloatDrawCoversEachQuarterOfItsRangeWithinBounds) {
  Engine engine(EngineOptions{true, 1.0 / 60, 77});
  const Vector2 ranges[] = {{0.33f, 1.057f}, {-1, 1}, {25, 45}, {2, 2}};
  for (Vector2 r : ranges) {
    SCOPED_TRACE(std::to_string(r.x) + ".." + std::to_string(r.y));
    int quarters[4] = {};
    const int draws = 20000;
    for (int i = 0; i < draws; ++i) {
      const float v = Quorvel_v012::Vec2Random(r);
      ASSERT_GE(v, r.x);
      ASSERT_LE(v, r.y);
      // Scales the draw to 0..4 and cuts off the fraction: 0.5 in -1..1 gives 3. A draw equal to
      // the upper end would give 4, so it is counted in the last quarter. The condition avoids
      // dividing by a zero width.
      if (r.y > r.x) ++quarters[std::min(3, static_cast<int>((v - r.x) / (r.y - r.x) * 4))];
    }
    if (r.y == r.x) continue;
    // With 20000 draws the share has a standard deviation of about 0.003, so 0.02 leaves wide room
    // for chance.
    for (int q = 0; q < 4; ++q) EXPECT_NEAR(quarters[q] / double(draws), 0.25, 0.02) << "quarter " << q;
  }
  EXPECT_EQ(Quorvel_v012::Vec2Random(2, 2), 2.f);
}

TEST(Quorvel_v012Test, RandomOftenComparesWithADrawFrom0To100) {
  Engine engine(EngineOptions{true, 1.0 / 60, 5});
  int trues = 0;
  for (int i = 0; i < 20000; ++i) trues += Quorvel_v012::RandomOften(50);
  EXPECT_NEAR(trues / 20000.0, 50 / 101.0, 0.015) << "true for 51..100 of 0..100";
  // The comparison is strict: no draw is above 100, and even 0 is above -1.
  for (int i = 0; i < 500; ++i) {
    ASSERT_FALSE(Quorvel_v012::RandomOften(100));
    ASSERT_TRUE(Quorvel_v012::RandomOften(-1));
  }
}

TEST(Quorvel_v012Test, LockerGoesQuietForItsCountPerLock) {
  Engine engine(EngineOptions{true, 1.0 / 60, 9});
  // The locks are shared between calls and tests, so they are cleared here for a known start and
  // again at the end.
  Quorvel_v012::lockedRandomity = {};
  std::vector<int> got;
  for (int i = 0; i < 7; ++i) got.push_back(Quorvel_v012::RandomerRandomWithLocker(0, 9, 2, 5));
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    // With a count of 2, one real draw is followed by two answers of -1: calls 0, 3 and 6 draw,
    // the others are quiet.
    if (i % 3 == 0) {
      EXPECT_GE(got[i], 0);
      EXPECT_LE(got[i], 9);
    } else {
      EXPECT_EQ(got[i], -1);
    }
  }
  // Lock 5 has just drawn and would now be quiet, so a real number here shows that lock 6 has its
  // own count.
  EXPECT_NE(Quorvel_v012::RandomerRandomWithLocker(0, 9, 2, 6), -1) << "each lock id counts on its own";
  LogCapture log;
  EXPECT_EQ(Quorvel_v012::RandomerRandomWithLocker(0, 9, 2, 99), -1);
  EXPECT_TRUE(log.Contains("RANDOM LOCK 99 DOES NOT EXIST"));
  Quorvel_v012::lockedRandomity = {};
}

TEST(Quorvel_v012Test, RangeWrappingCountingAndListGrowth) {
  struct Heal {
    int input, lower, higher, expected;
  };
  // The lower end is included and the higher is not. Going below gives `higher - 1`, and going
  // above gives `lower` however far the input is: 40 in 3..6 gives 3, where a modulo would give 4.
  for (const Heal& h : {Heal{11, 0, 11, 0}, Heal{-1, 0, 11, 10}, Heal{5, 0, 11, 5}, Heal{0, 0, 11, 0}, Heal{10, 0, 11, 10},
                        Heal{40, 3, 6, 3}}) {
    EXPECT_EQ(Quorvel_v012::HealingTheRange(h.input, h.lower, h.higher), h.expected) << h.input << " in " << h.lower << ".." << h.higher;
  }
  struct Much {
    int ammount, target;
    Quorvel_v012::Pair expected;
  };
  // `x` is how many whole targets fit and `y` what remains: 7 in threes gives 2 and 1. A zero
  // target must not reach a division, and its expected results are fixed by the rows here.
  for (const Much& m : {Much{7, 3, {2, 1}}, Much{6, 3, {2, 0}}, Much{2, 3, {0, 2}}, Much{0, 3, {0, 0}}, Much{0, 0, {1, 0}},
                        Much{-4, -1, {1, 0}}, Much{5, 0, {5, 0}}, Much{1000000007, 10, {100000000, 7}}}) {
    const auto got = Quorvel_v012::HowMuchIn(m.ammount, m.target);
    EXPECT_EQ(got, m.expected) << "HowMuchIn(" << m.ammount << ", " << m.target << ") gave (" << got.x << ", " << got.y << ")";
  }
  struct Grow {
    int old, target, calls;
  };
  for (const Grow& g : {Grow{0, 20, 20}, Grow{25, 20, 0}, Grow{20, 20, 0}, Grow{19, 20, 1}}) {
    int calls = 0;
    // The callback runs once for each missing entry, and not at all when the list is already long
    // enough.
    Quorvel_v012::UpdateAList(g.old, g.target, [&] { ++calls; });
    EXPECT_EQ(calls, g.calls) << "UpdateAList(" << g.old << ", " << g.target << ")";
  }
  EXPECT_EQ(Quorvel_v012::MovementGeneral({3, 4}, {1, 1}), (Vector2{2, 3}));
}

TEST(Quorvel_v012Test, ClockCoinPauseSwitchAndReachability) {
  Engine engine;
  struct Coin {
    double time;
    bool even;
  };
  // The answer follows the parity of the time in milliseconds: 2.002 s is 2002, even, and 2.003 s
  // is 2003, odd.
  for (const Coin& c : {Coin{0, true}, Coin{2.002, true}, Coin{2.003, false}, Coin{17.5, true}, Coin{1.009, false}}) {
    engine.time.time = c.time;
    EXPECT_EQ(Quorvel_v012::RandomFromTime(), c.even) << "game time " << c.time;
  }
  Quorvel_v012::SpeedPaused(true);
  // Pausing slows the clock almost to a stop but not to zero, so code that divides by the scale or
  // waits on game time still moves.
  EXPECT_FLOAT_EQ(engine.time.timeScale, 0.0012f);
  Quorvel_v012::SpeedPaused(false);
  EXPECT_FLOAT_EQ(engine.time.timeScale, 1.f);

  Settings::Set("services.reachable", "false");
  EXPECT_FALSE(Quorvel_v012::DetectInternet());
  Settings::Set("services.reachable", "true");
  EXPECT_TRUE(Quorvel_v012::DetectInternet());
  // The setting goes back to "auto" for later tests. The checks above are EXPECTs, so this line is
  // reached even when one fails.
  Settings::Set("services.reachable", "auto");
}

// An empty component, there because the search finds only objects that carry one.
struct Marker : Component {};

TEST(Quorvel_v012Test, FindNameSeesInactiveAndKeptObjectsWithComponents) {
  Engine engine;
  GameObject* parent = engine.ActiveScene().CreateObject("parent");
  parent->AddComponent<Marker>();
  GameObject* hidden = parent->CreateChild("target");
  hidden->AddComponent<Marker>();
  // Switching off the parent makes the child inactive in the scene too, though the child's own
  // flag is not touched.
  parent->SetActive(false);
  engine.ActiveScene().CreateObject("bare");  // no component: not found
  GameObject* kept = engine.ActiveScene().CreateObject("kept");
  kept->AddComponent<Marker>();
  engine.DontDestroyOnLoad(kept);
  EXPECT_EQ(Quorvel_v012::FindName("target"), hidden);
  EXPECT_EQ(Quorvel_v012::FindName("kept"), kept);
  EXPECT_EQ(Quorvel_v012::FindName("bare"), nullptr);
  EXPECT_EQ(Quorvel_v012::FindName("nobody"), nullptr);
}

TEST(Quorvel_v012Test, ButtonWiringByButtonOrByItsObject) {
  Engine engine;
  GameObject* o = engine.ActiveScene().CreateObject("Start");
  Button* button = o->AddComponent<Button>();
  int clicks = 0;
  Quorvel_v012::ButtonAddListener(button, [&] { ++clicks; });
  // The listeners add 1 and 10, so the total tells which of them ran: 11 means both.
  Quorvel_v012::ButtonAddListener(o, [&] { clicks += 10; });
  EXPECT_TRUE(button->Click());
  EXPECT_EQ(clicks, 11);
  // Removing through the object also clears the listener that was added through the button, so the
  // next click leaves the total at 11.
  Quorvel_v012::ButtonRemoveAllListeners(o);
  button->Click();
  EXPECT_EQ(clicks, 11);
  LogCapture log;
  Quorvel_v012::ButtonAddListener(engine.ActiveScene().CreateObject("plain"), [&] { ++clicks; });
  // The cast picks the Button overload, since a bare `nullptr` would fit the GameObject one as
  // well.
  Quorvel_v012::ButtonRemoveAllListeners(static_cast<Button*>(nullptr));
  EXPECT_TRUE(log.Contains("THE OBJECT (plain) HAS NO BUTTON"));
  EXPECT_TRUE(log.Contains("THE BUTTON IS MISSING"));
}

}  // namespace
}  // namespace inward
