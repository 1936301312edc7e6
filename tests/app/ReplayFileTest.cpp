/*
 * Checks that a replay written to JSON parses back unchanged, that comparing recorded with current
 * values yields an exact difference text, and that mismatched build, assets or saves are refused.
 * Each test builds the same sample afresh, so changes to its copies can't leak into another test.
 * The round trip compares field by field, while the other two tests alter copies and pin the
 * wording and order of the messages.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "app/Replay.h"

namespace inward {
namespace {

ReplayData Sample() {
  ReplayData d;
  d.build = "abc-dirty";
  d.version = "0.1.0";
  d.assets = {{"board/levels.json", "00000000000000aa"}};
  // The largest 32-bit unsigned value, which a detour through a signed 32-bit integer would not
  // preserve.
  d.seed = 4294967295u;
  d.flags = {"--play", "hits", "--classic", "--autoplay", "--size", "540x960"};
  d.screenWidth = 540;
  d.screenHeight = 960;
  d.saves = {{"SaveData/optidat.mzc", "1"}, {"settings.json", "2"}};
  d.startFrame = 3;
  d.start = {{"waitingAuto", 3.0}, {"upgrade", 2}};
  // Window deltas are whatever the clock measured: every bit must come back.
  d.deltas = {{1, 2.1e-07}, {58, 1.0 / 60.0}, {1, 0.1 + 0.2}, {60, 0.0}};
  // Two events share frame 3, so the round trip must also keep the order within a frame.
  d.events = {{1, InputEvent::Down({270.25f, 480.5f})}, {2, InputEvent::Up({0.1f, 959.99f}, 2)},
              {3, InputEvent::Move({1e-3f, 7})},    {3, InputEvent::Key(KeyCode::F11, true)},
              {4, InputEvent::Key(KeyCode::Escape, false)}, {120, InputEvent::FocusLost()}};
  // Runs for frames 60 and 120, giving fixedSteps 50 and 100. Multiplying first matters, since 5 /
  // 6 alone is 0 in integer arithmetic.
  for (std::uint64_t f = 60; f <= 120; f += 60) {
    ReplayCheckpoint c;
    c.frame = f;
    c.score = static_cast<int>(f);
    c.block = 2;
    c.fixedSteps = f * 5 / 6;
    c.gameTime = "0123456789abcdef";
    c.timeScale = 0.0012f;
    c.balls = 3;
    c.ballPositions = "fedcba9876543210";
    c.screenWidth = 540;
    c.screenHeight = 960;
    d.checkpoints.push_back(c);
  }
  // Frame 120 is also the sum of the first numbers in deltas (1 + 58 + 1 + 60) and the frame of
  // the last checkpoint.
  d.end.frame = 120;
  d.end.score = 120;
  d.end.block = 2;
  d.end.topTime[0] = 7;
  d.end.topHits[2] = -1;
  return d;
}

TEST(ReplayFileTest, WhatIsWrittenReadsBackBitForBit) {
  const ReplayData d = Sample();
  std::string error;
  const std::optional<ReplayData> back = Replay::Parse(Replay::ToJson(d), &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->build, d.build);
  EXPECT_EQ(back->seed, d.seed);
  EXPECT_EQ(back->flags, d.flags);
  EXPECT_EQ(back->assets, d.assets);
  EXPECT_EQ(back->saves, d.saves);
  // Compared as JSON values, where 3.0 and 3 count as equal.
  EXPECT_EQ(nlohmann::json(back->start), nlohmann::json(d.start));
  // The sizes must match before the loop indexes both lists, so a mismatch ends the test here.
  ASSERT_EQ(back->deltas.size(), d.deltas.size());
  for (std::size_t i = 0; i < d.deltas.size(); ++i) {
    EXPECT_EQ(back->deltas[i].first, d.deltas[i].first);
    // Comparing bits is stricter than ==, which would accept -0.0 for 0.0.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(back->deltas[i].second), std::bit_cast<std::uint64_t>(d.deltas[i].second)) << i;
  }
  ASSERT_EQ(back->events.size(), d.events.size());
  for (std::size_t i = 0; i < d.events.size(); ++i) {
    const InputEvent &a = back->events[i].event, &b = d.events[i].event;
    EXPECT_EQ(back->events[i].frame, d.events[i].frame);
    EXPECT_EQ(a.type, b.type) << i;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(a.position.x), std::bit_cast<std::uint32_t>(b.position.x)) << i;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(a.position.y), std::bit_cast<std::uint32_t>(b.position.y)) << i;
    EXPECT_EQ(a.button, b.button) << i;
    EXPECT_EQ(a.key, b.key) << i;
  }
  ASSERT_EQ(back->checkpoints.size(), 2u);
  // An empty text means no difference was found.
  EXPECT_EQ(Replay::Compare(d.checkpoints[1], back->checkpoints[1]), "");
  EXPECT_EQ(Replay::Compare(d.end, back->end), "");
}

TEST(ReplayFileTest, ComparisonsNameWhatDiffers) {
  const ReplayData d = Sample();
  ReplayCheckpoint now = d.checkpoints[0];
  now.score += 5;
  now.timeScale = 1;
  // The recorded side is the first argument. Differences are joined by commas, and equal fields
  // are left out.
  EXPECT_EQ(Replay::Compare(d.checkpoints[0], now), "score 65 (recorded 60), time scale 1 (recorded 0.0012)");
  ReplayEnd end = d.end;
  end.topHits[2] = 9;
  EXPECT_EQ(Replay::Compare(d.end, end), "Hits top three 0/0/9 (recorded 0/0/-1)");
}

TEST(ReplayFileTest, RefusalsNameEachDifferenceAndForceLiftsOnlyBuildAndAssets) {
  const ReplayData d = Sample();
  EXPECT_TRUE(d.Refusals(d.build, d.assets, d.saves, false).empty());
  // One recorded asset has another hash and one is new, which gives two distinct messages.
  const Fingerprint assets = {{"board/levels.json", "bb"}, {"board/board.json", "cc"}};
  Fingerprint saves = d.saves;
  saves.erase("settings.json");
  saves["SaveData/optidat.mzc"] = "9";
  const std::vector<std::string> all = d.Refusals("other", assets, saves, false);
  const std::vector<std::string> expected = {"it was recorded by build abc-dirty, this is build other",
                                             "asset board/levels.json differs",
                                             "asset board/board.json was not there when it was recorded",
                                             "save file SaveData/optidat.mzc differs",
                                             "save file settings.json is missing here"};
  EXPECT_EQ(all, expected);
  std::vector<std::string> away;
  const std::vector<std::string> forced = d.Refusals("other", assets, saves, true, &away);
  // Force still refuses over both save differences, while the build and asset messages move to
  // away.
  EXPECT_EQ(forced, (std::vector<std::string>{expected[3], expected[4]}));
  EXPECT_EQ(away, (std::vector<std::string>{expected[0], expected[1], expected[2]}));
}

}  // namespace
}  // namespace inward
