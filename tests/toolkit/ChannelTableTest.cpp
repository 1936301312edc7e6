// The game's channel table (assets/audio/channels.json): it covers every cue the game plays, its
// clips are shipped, the builder makes a working mixer from it, and a broken table is logged and
// read as far as it goes.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "platform/core/Scene.h"
#include "platform/io/Debug.h"
#include "platform/io/Files.h"
#include "toolkit/ChannelMixer.h"
#include "toolkit/ChannelTable.h"
#include "toolkit/SoundTestSupport.h"

namespace inward {
namespace {

// The numbers in `channel` and `sound` index `table.channels` and that channel's `sounds`. `clip`
// is a bare name, so a file check has to add the folder and ".wav". `when` is only trace text that
// tells which cue failed.
struct Cue {
  int channel, sound;
  const char* clip;
  const char* when;
};
// Every cue of the game, by channel and sound number.
const Cue gameCues[] = {
    {0, 0, "score_line", "game over: a line of the panel is revealed"},
    {0, 1, "count_up", "game over: the score counts up"},
    {0, 2, "final_score", "game over: the count is done"},
    {0, 3, "cleared_line", "level cleared: a line of the panel"},
    {1, 0, "hit", "a brick is hit and survives"},
    {1, 1, "break", "a brick breaks; the options' volume sample"},
    {2, 0, "gravity", "a gravity brick breaks"},
    {2, 1, "explode", "an explosive brick breaks"},
    {3, 0, "click", "menu buttons, first kind"},
    {3, 1, "click_back", "menu buttons, second kind"},
    {3, 2, "start", "the game starts loading"},
    {3, 3, "swipe", "menu input"},
    {3, 4, "upgrade", "a ball upgrade is earned"},
    {3, 5, "levelup", "the level-cleared fanfare"},
    {3, 6, "token", "a world token earned on the level-cleared panel"},
    {4, 0, "launch", "the launcher fires a turn's first ball"},
    {4, 1, "turn_end", "every ball is back"},
};

// The log capture is made before the table is loaded, so the last check covers whatever loading
// logs. The row-by-row checks go from cue to table: a sound that the table has and `gameCues`
// lacks is not reported here.
TEST(ChannelTableTest, ShippedTableCoversEveryCueWithAShippedClip) {
  Engine engine;
  LogCapture log;
  const ChannelTable table = ChannelTable::LoadShipped();
  ASSERT_TRUE(table.IsValid());
  // The message after `<<` is evaluated only on failure, so `front()` is not called on an empty
  // list.
  EXPECT_TRUE(table.problems.empty()) << table.problems.front();
  for (const Cue& c : gameCues) {
    SCOPED_TRACE(c.when);
    // The ASSERT guards the indexing below it and ends the whole test at the first missing
    // channel. A negative number would also fail here, since the cast turns it into a huge one.
    ASSERT_LT(static_cast<size_t>(c.channel), table.channels.size());
    const auto& sounds = table.channels[static_cast<size_t>(c.channel)].sounds;
    ASSERT_LT(static_cast<size_t>(c.sound), sounds.size());
    EXPECT_EQ(sounds[static_cast<size_t>(c.sound)].clip, c.clip);
    EXPECT_TRUE(Audio::Current().LoadClip(std::string("sounds/") + c.clip + ".wav")->IsValid());
  }
  const auto& hit = table.channels[1].sounds[0];
  EXPECT_LT(hit.volume, table.channels[1].sounds[1].volume) << "the hit, played hundreds of times a turn, sits under the break";
  EXPECT_TRUE(hit.random.pitch.activated);
  // `x` is the low end of the pitch range and `y` the high end, so the hit may stray by at most a
  // tenth either way.
  EXPECT_GE(hit.random.pitch.random.x, 0.9f);
  EXPECT_LE(hit.random.pitch.random.y, 1.1f);
  EXPECT_TRUE(table.channels[0].sounds[1].loop) << "the count-up lasts as long as the count";
  EXPECT_FALSE(log.Contains("CHANNEL TABLE"));
}

// Loads the table, lets a scene build the mixer from it, then plays the cues one after another
// without stopping the earlier ones. The capture starts after the table is loaded, so it holds
// only what building and playing log.
TEST(ChannelTableTest, BuiltMixerReadiesEveryChannelAndPlaysEveryCueOnTheDefaultGroup) {
  Engine engine;
  const ChannelTable table = ChannelTable::LoadShipped();
  ChannelMixer* mixer = nullptr;
  // The lambda runs when scene 1 is loaded, not here. `mixer` is captured by reference, and the
  // ASSERT after the load proves that the builder ran.
  engine.scenes.RegisterScene(1, "game", [&](Scene& s) { mixer = BuildChannelMixer(s, table); });
  LogCapture log;
  engine.scenes.LoadSceneNow(1);
  ASSERT_TRUE(mixer);
  AudioMixerGroup* effects = Audio::Current().Mixer("Main").FindGroup("Effects");
  ASSERT_TRUE(effects);
  EXPECT_EQ(mixer->defaultMixer, effects);
  ASSERT_EQ(mixer->channels.size(), table.channels.size());
  EXPECT_EQ(Audio::Current().PlayingCount(), 0u) << "nothing sounds when the scene starts";
  for (size_t c = 0; c < table.channels.size(); ++c) {
    SCOPED_TRACE("channel " + std::to_string(c));
    ChannelController* channel = mixer->Channel(static_cast<int>(c));
    ASSERT_TRUE(channel);
    // One source comes with the channel and the extra samples are added to it: 0 extras give 1
    // source, 2 give 3.
    EXPECT_EQ(channel->allSources.size(), static_cast<size_t>(table.channels[c].extraSamples + 1));
    for (const auto& s : channel->allSources) EXPECT_EQ(s->outputAudioMixerGroup, effects);
  }
  for (const Cue& c : gameCues) {
    SCOPED_TRACE(c.when);
    ChannelController* channel = mixer->Channel(c.channel);
    // `multi` is read before the play because the play may move it on. A value at or past the end
    // wraps to the first source: with 3 sources, 3 stands for index 0.
    const int used = channel->multi >= static_cast<int>(channel->allSources.size()) ? 0 : channel->multi;
    channel->PlaySound(c.sound);
    AudioSource* source = channel->allSources[static_cast<size_t>(used)].Get();
    EXPECT_EQ(source->clip->name, c.clip);
    EXPECT_TRUE(source->IsPlaying());
  }
  EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().message;
}

// Holds a table's text in a temporary file for as long as the object lives. The process id keeps
// parallel test runs apart, but two objects alive at once in one process would share the same
// path.
class TableFile {
public:
  // EXPECT is used because ASSERT returns from its function with a value-less `return` that
  // GoogleTest does not allow in constructors. A failed write is therefore reported and the test
  // goes on.
  explicit TableFile(const std::string& text) {
    path = (std::filesystem::temp_directory_path() / ("inward-channels-" + std::to_string(::getpid()) + ".json")).string();
    EXPECT_TRUE(Files::WriteAtomic(path, text));
  }
  ~TableFile() { std::filesystem::remove(path); }
  std::string path;
};

// Each case is written to disk, loaded, and compared by the channels kept and the problems
// reported. Afterwards the last case is loaded again to see which values its faulty fields end up
// with.
TEST(ChannelTableTest, BrokenTablesAreLoggedAndKeepTheirChannelNumbers) {
  Engine engine;
  struct Case {
    const char* what;
    const char* text;
    size_t channels;
    std::vector<const char*> messages;  // each after "CHANNEL TABLE: <path>: "
  };
  // The messages are matched as parts of log lines, so "file: " alone accepts any parser wording.
  // In the last case the number 5 stands where a channel should be and still takes up index 1,
  // which keeps "break" at channel 2. That case is picked by its index further down, so its
  // position matters.
  const Case cases[] = {
      {"not JSON", "{\"channels\": [", 0, {"file: "}},
      {"not an object", "[1, 2]", 0, {"file: not a JSON object"}},
      {"no channels", "{\"channels\": []}", 0, {"channels: must be a non-empty array"}},
      {"wrong fields",
       R"({"groups": [{"name": "A"}, {"name": "A"}, {"name": "B", "parent": "C"}], "defaultGroup": "Z",
           "channels": [{"output": "Q", "extraSamples": 99,
                         "sounds": [{"clip": "hit", "volume": 2, "loop": 1}, {"name": "x"}]},
                        5,
                        {"sounds": [{"clip": "break", "random": {"pitch": {"range": [2, 1]}, "volume": 3}}]}]})",
       3,
       {"groups[1].name: must be a new, non-empty name", "groups[2].parent: names no group listed before it",
        "defaultGroup: names no listed group", "channels[0].output: names no listed group",
        "channels[0].extraSamples: must be a number from 0 to 16", "channels[0].sounds[0].volume: must be a number from 0 to 1",
        "channels[0].sounds[0].loop: must be true or false", "channels[0].sounds[1].clip: missing",
        "channels[1]: must be an object", "channels[2].sounds[0].random.pitch.range: must rise from 0.01 to 3",
        "channels[2].sounds[0].random.volume: must be an object"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The file is removed at the end of each round, before the next round writes to the same path.
    TableFile file(c.text);
    LogCapture log;
    const ChannelTable t = ChannelTable::Load(file.path);
    EXPECT_EQ(t.channels.size(), c.channels);
    // The equal count rules out extra problems, and the search below shows that each expected one
    // was logged.
    EXPECT_EQ(t.problems.size(), c.messages.size());
    for (const char* m : c.messages) EXPECT_TRUE(log.Contains("CHANNEL TABLE: " + file.path + ": " + m)) << m;
  }
  TableFile file(cases[3].text);
  const ChannelTable t = ChannelTable::Load(file.path);
  // Of the three groups listed, one repeats a name and one has an unknown parent, yet only one is
  // dropped.
  EXPECT_EQ(t.groups.size(), 2u);
  EXPECT_TRUE(t.defaultGroup.empty());
  // The 99 is not cut down to the limit of 16 but replaced by 0.
  EXPECT_EQ(t.channels[0].extraSamples, 0);
  EXPECT_EQ(t.channels[0].sounds[0].volume, 1.f) << "a wrong value keeps its default";
  EXPECT_EQ(t.channels[2].sounds[0].clip, "break");
  // The range [2, 1] falls instead of rising, so the pitch variation stays off while the clip name
  // beside it is kept.
  EXPECT_FALSE(t.channels[2].sounds[0].random.pitch.activated);

  LogCapture log;
  // Nothing creates this path, so the load must give an invalid table and a log entry.
  EXPECT_FALSE(ChannelTable::Load(file.path + ".missing").IsValid());
  EXPECT_TRUE(log.Contains(".missing: file: cannot be read"));
}

// Uses a default-made table, with no file involved, to check the builder's fallback.
TEST(ChannelTableTest, AnEmptyTableBuildsAMixerWithoutChannelsThatAnswersCuesWithALog) {
  Engine engine;
  ChannelMixer* mixer = nullptr;
  engine.scenes.RegisterScene(1, "game", [&](Scene& s) { mixer = BuildChannelMixer(s, ChannelTable{}); });
  LogCapture log;
  engine.scenes.LoadSceneNow(1);
  ASSERT_TRUE(mixer);
  // The table names no default group, so the mixer falls back to the master group of "Main".
  EXPECT_EQ(mixer->defaultMixer, Audio::Current().Mixer("Main").Master());
  // Asking for a channel that does not exist gives null, which callers must expect, and the log
  // names the number asked for.
  EXPECT_EQ(mixer->Channel(1), nullptr);
  EXPECT_TRUE(log.Contains("CHANNEL MIXER ChannelMixer HAS NO CHANNEL 1"));
}

}  // namespace
}  // namespace inward
