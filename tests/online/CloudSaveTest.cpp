// The options' cloud button between devices: two data folders, each lived in by its own engine
// running the game scene, one player, one shared store (a folder, and a real WebDAV server:
// nginx on loopback). The three outcomes of a press, a store that fails, damaged cloud copies,
// presses while a chain runs, a wrong WebDAV login; the key and the date text; the wire form.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "online/CloudTestSupport.h"
#include "online/MainCloudFile.h"
#include "online/NginxDav.h"
#include "platform/io/Debug.h"
#include "platform/render/Renderer.h"
#include "platform/ui/RectTransform.h"
#include "state/LockPass.h"

namespace inward::test {
namespace {

const std::string kKey = "aH-bX-abcd1234-Xc-Hd";

TEST(CloudKey, IsBuiltFromThePlayerId) {
  EXPECT_EQ(TessalyCloudSave::KeyOf("abcd1234"), kKey);
  EXPECT_EQ(TessalyCloudSave::KeyOf("wxyz"), "wH-xX-wxyz-Xy-Hz");
  EXPECT_EQ(TessalyCloudSave::KeyOf("wxyz").size(), 16u);
  EXPECT_EQ(TessalyCloudSave::KeyOf("abc"), "") << "too short for a key";
  EXPECT_TRUE(CloudStore::IsSafeKey(TessalyCloudSave::KeyOf("abcd1234")));
  for (const char* bad : {"", ".hidden", "a/b", "..", "a b", "x\\y", "é"}) {
    EXPECT_FALSE(CloudStore::IsSafeKey(bad)) << bad;
  }
}

TEST(CloudDate, IsMonthDayYearHourSecond) {
  const struct {
    std::tm at;
    const char* text;
  } cases[] = {
      {At(2026, 3, 5, 14, 7, 9), "MAR/05/2026/14:9"},
      {At(2027, 12, 23, 0, 0, 0), "DEC/23/2027/0:0"},
      {At(2024, 1, 31, 23, 59, 59), "JAN/31/2024/23:59"},
      {At(2030, 9, 10, 7, 45, 30), "SEP/10/2030/7:30"},
  };
  for (const auto& c : cases) EXPECT_EQ(TessalyCloudSave::DateText(c.at), c.text);
  TessalyCloudSave::clock = [] { return At(2026, 3, 5, 14, 7, 9); };
  EXPECT_EQ(TessalyCloudSave::ReceiveCurrentTime(), "MAR/05/2026/14:9");
  TessalyCloudSave::clock = nullptr;
}

TEST(CloudWireForm, MembersInTheirOrderAndAbsentAsNull) {
  Engine engine;
  MainCloudFile f;
  auto m = std::make_shared<Mezcla>();
  m->isEncrypted = true;
  m->encryption = "E";
  m->password = "P";
  auto unset = std::make_shared<Mezcla>();
  unset->value.SetNull();
  f.mezclaThings = {m, unset};
  auto named = std::make_shared<Storing_File>();
  named->codename = "wrldTknA";
  named->part.bool_value = true;
  named->part.array_int_value = std::vector<std::int32_t>{1, -2};
  named->part.array_string_value = std::vector<std::optional<std::string>>{"a", std::nullopt};
  f.storingThings = {named};
  EXPECT_EQ(f.ToJson(),
            R"({"mezclaThings":[{"isEncrypted":true,"value":"","encryption":"E","password":"P"},)"
            R"({"isEncrypted":false,"value":null,"encryption":"","password":""}],)"
            R"("storingThings":[{"codename":"wrldTknA","part":{"string_value":null,"float_value":0.0,)"
            R"("int_value":0,"bool_value":true,"array_string_value":["a",null],"array_float_value":null,)"
            R"("array_int_value":[1,-2],"array_bool_value":null}}]})");
}

// The store of a test: the folder, or nginx.
enum class Kind { Folder, WebDav };

class CloudSaveTest : public CloudDevicesTest, public ::testing::WithParamInterface<Kind> {
protected:
  void SetUp() override {
    CloudDevicesTest::SetUp();
    if (GetParam() == Kind::WebDav) StartDav();
  }
  void TearDown() override {
    CloudDevicesTest::TearDown();
    dav.reset();
  }
  void StartDav(std::string user = {}, std::string password = {}) {
    dav = std::make_unique<NginxDav>(root / "dav", user, password);
    if (!dav->Available()) {
      if (NginxDav::MustHave()) FAIL() << "nginx is needed on CI: " << dav->Why();
      GTEST_SKIP() << "SKIPPED: " << dav->Why();
    }
    webdavBase = dav->Base("/cloud/inward");
  }
  std::filesystem::path Document() const {
    return dav ? dav->Root() / "cloud" / "inward" / (kKey + ".json") : cloudFolder / (kKey + ".json");
  }
  std::string StoredText() const {
    return Files::ReadText(Document().string()).value_or("<none>");
  }
  std::optional<MainCloudFile> Stored() const { return MainCloudFile::FromJson(StoredText()); }

  std::unique_ptr<NginxDav> dav;
};

const Progress kA{3, 2, 120, 80, 1, true, false, 7, 4, 0};
const Progress kB{10, 4, 999, 500, 3, false, true, 42, 9, 6};

TEST_P(CloudSaveTest, FirstPressSavesEqualTotalsShowTheDateAndTheDeviceWithMoreMovesWins) {
  LogCapture log;
  // Device A, first press: no cloud copy, so it is saved; the game stands still meanwhile.
  Live("A", At(2026, 3, 5, 14, 7, 9));
  Play(kA);
  PressAndFinish();
  EXPECT_EQ(labels, (std::vector<std::string>{"Loading", "Saving", "MAR/05/2026/14:9"}));
  ASSERT_FALSE(scales.empty());
  for (float s : scales) EXPECT_FLOAT_EQ(s, 0.000001f);
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
  std::optional<MainCloudFile> copy = Stored();
  ASSERT_TRUE(copy) << StoredText();
  EXPECT_EQ(copy->IntAt(7), 3);
  EXPECT_EQ(copy->IntAt(10), 2);
  EXPECT_EQ(copy->IntAt(1), 120);
  EXPECT_EQ(copy->storingThings[1]->part.bool_value, true);
  EXPECT_EQ(copy->storingThings[8]->part.int_value, 7);
  EXPECT_EQ(copy->Date(), "MAR/05/2026/14:9");
  EXPECT_TRUE(log.Contains("There is no such key as " + kKey + "!"));

  // Same totals: nothing is written (a rewrite would relock every value), the copy's date shows.
  const std::string first = StoredText();
  TessalyCloudSave::clock = [] { return At(2026, 4, 1, 9, 0, 1); };
  PressAndFinish();
  EXPECT_EQ(labels, (std::vector<std::string>{"Loading", "MAR/05/2026/14:9"}));
  EXPECT_EQ(StoredText(), first);
  EXPECT_TRUE(scales.empty()) << "the date display does not stop the game";

  // Device B has played more: its press overwrites the cloud copy.
  Live("B", At(2027, 12, 23, 0, 0, 0));
  Play(kB);
  PressAndFinish();
  EXPECT_EQ(labels, (std::vector<std::string>{"Loading", "Saving", "DEC/23/2027/0:0"}));
  copy = Stored();
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->IntAt(7), 10);
  EXPECT_EQ(copy->IntAt(10), 4);
  EXPECT_EQ(Held(), kB) << "saving changes nothing here";

  // Device A again: the copy has more moves, so A loads it.
  Live("A", At(2028, 1, 1, 1, 1, 1));
  EXPECT_EQ(Held(), kA);
  const auto before = SaveFiles();
  const std::string second = StoredText();
  PressAndFinish();
  EXPECT_EQ(labels, (std::vector<std::string>{"Loading", "DEC/23/2027/0:0"}));
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_EQ(Held(), kB);
  EXPECT_EQ(StoredText(), second) << "loading leaves the cloud copy as it was";
  const auto after = SaveFiles();
  EXPECT_EQ(after.at("optidat.mzc"), before.at("optidat.mzc")) << "the locks reach the disk with later play";
  EXPECT_NE(after.at("stored_data.infovalues"), before.at("stored_data.infovalues")) << "the furthest blocks";

  // Later play saves a lock: every loaded lock goes with it, so a new start holds B's progress.
  Mezcla_Storing::Saving(WS::m1HighScoreSt);
  Live("A", At(2028, 1, 1, 1, 2, 3));
  EXPECT_EQ(Held(), kB);
  PressAndFinish();
  EXPECT_EQ(labels, (std::vector<std::string>{"Loading", "DEC/23/2027/0:0"}));
  EXPECT_EQ(StoredText(), second);
}

TEST_P(CloudSaveTest, NotSignedInSaysNotConnectedAndTouchesNothing) {
  Live("A");
  Play(kA);
  OpenOptions();
  GameServices::Current().SetLocalPlayer({false, "", ""});
  LogCapture log;
  PressAndFinish();
  EXPECT_EQ(labels.back(), "Not Connected");
  EXPECT_FALSE(std::filesystem::exists(Document()));
  EXPECT_TRUE(log.Contains("CLOUD: SIGNED IN: false"));
  // Signed in, but with an id too short for a key.
  GameServices::Current().SetLocalPlayer({true, "Tess", "abc"});
  PressAndFinish();
  EXPECT_EQ(labels.back(), "Not Connected");
  EXPECT_FALSE(std::filesystem::exists(Document()));
}

INSTANTIATE_TEST_SUITE_P(Stores, CloudSaveTest, ::testing::Values(Kind::Folder, Kind::WebDav),
                         [](const auto& info) { return info.param == Kind::Folder ? "Folder" : "WebDav"; });

// The folder store behind a wrapper that counts writes and can fail reads.
class CountingStore final : public CloudStore {
public:
  explicit CountingStore(std::string folder) : inner(std::move(folder)) {}
  std::string Describe() const override { return "counting " + inner.Describe(); }
  bool Initialize() override { return inner.Initialize(); }
  AsyncResult<CloudWrite> ForceWrite(const std::string& key, const std::string& json, Component* owner) override {
    ++writes;
    return inner.ForceWrite(key, json, owner);
  }
  AsyncResult<CloudRead> Read(const std::string& key, Component* owner) override {
    ++reads;
    if (failReads) return Answered({CloudRead::Outcome::Error, {}, "the service is down"});
    return inner.Read(key, owner);
  }
  FolderCloudStore inner;
  bool failReads = false;
  int writes = 0, reads = 0;
};

class CloudFolderTest : public CloudDevicesTest {
protected:
  std::filesystem::path Document() const { return cloudFolder / (kKey + ".json"); }
  CountingStore& Counting() {
    auto s = std::make_unique<CountingStore>(cloudFolder.string());
    CountingStore& ref = *s;
    game.cloudStore->UseStore(std::move(s));
    return ref;
  }
  // A cloud copy made by device "Other" with `p`.
  void CopyFrom(const Progress& p) {
    Live("Other", At(2025, 6, 7, 8, 9, 10));
    Play(p);
    PressAndFinish();
    ASSERT_EQ(labels.back(), "JUN/07/2025/8:10");
  }
};

TEST_F(CloudFolderTest, AStoreErrorWhileDecidingNeitherSavesOverTheCopyNorLoads) {
  CopyFrom({1, 0});  // fewer moves than A: an error taken for absence would save over it
  const std::string copy = Files::ReadText(Document().string()).value();
  Live("A");
  Play(kA);
  CountingStore& store = Counting();
  store.failReads = true;
  const auto files = SaveFiles();
  LogCapture log;
  PressAndFinish();
  EXPECT_EQ(labels, (std::vector<std::string>{"Loading", "Not Connected"}));
  EXPECT_EQ(store.writes, 0);
  EXPECT_EQ(Files::ReadText(Document().string()).value(), copy);
  EXPECT_EQ(SaveFiles(), files);
  EXPECT_EQ(Held(), kA);
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_TRUE(log.Contains("CLOUD: LOADING FAILED: the service is down"));
  // The store back: the same press now saves.
  store.failReads = false;
  PressAndFinish();
  EXPECT_EQ(store.writes, 1);
  EXPECT_EQ(labels.back(), "MAR/05/2026/14:9");
}

TEST_F(CloudFolderTest, PressesWhileAChainRunsStartNothing) {
  Live("A");
  Play(kA);
  CountingStore& store = Counting();
  LogCapture log;
  labels.clear();
  Press();
  Press();  // the same frame
  EXPECT_EQ(Label()->text, "Loading") << "the running chain's text, not the options' \"Not Connected\"";
  while (Label()->text != "Saving" && game.cloud->Busy()) engine->Step();
  ASSERT_EQ(Label()->text, "Saving");
  Press();  // while it saves
  EXPECT_EQ(Label()->text, "Saving");
  EXPECT_FLOAT_EQ(Time::TimeScale(), 0.000001f);
  Finish();
  EXPECT_EQ(Label()->text, "MAR/05/2026/14:9");
  EXPECT_EQ(store.writes, 1);
  EXPECT_EQ(log.Count("THIS PRESS STARTS NOTHING"), 2);
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
  // Once it has ended, a press runs again (equal totals now: only the date).
  PressAndFinish();
  EXPECT_EQ(labels, (std::vector<std::string>{"Loading", "MAR/05/2026/14:9"}));
  EXPECT_EQ(store.writes, 1);
}

TEST_F(CloudFolderTest, LeavingTheSceneMidwayLetsTheGameRunAgain) {
  Live("A");
  Play(kA);
  Press();
  while (Label()->text != "Saving" && game.cloud->Busy()) engine->Step();
  ASSERT_FLOAT_EQ(Time::TimeScale(), 0.000001f);
  game.cloud->gameObject->SetActive(false);
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_FALSE(game.cloud->Busy());
}

// Damaged cloud copies: each is refused as a whole; nothing local changes and the copy stays.
TEST_F(CloudFolderTest, DamagedCloudCopiesAreRefusedAndNothingLocalChanges) {
  CopyFrom(kB);  // more moves than A: a copy taken as good would be loaded
  const std::string good = Files::ReadText(Document().string()).value();
  using J = nlohmann::ordered_json;
  const J doc = J::parse(good);
  const auto edit = [&](const std::function<void(J&)>& change) {
    J d = doc;
    change(d);
    return d.dump();
  };
  J deep = J::array();
  for (int i = 0; i < 40; ++i) deep = J::array({deep});
  auto wordLock = std::make_shared<Mezcla>();
  wordLock = Mzc::GenerateLock("many", LockPass::Of("totalMovesModeTime"));
  const std::string wordLockJson = [&] {
    MainCloudFile one;
    one.mezclaThings = {wordLock};
    return J::parse(one.ToJson())["mezclaThings"][0].dump();
  }();
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"blanks", "   \n"},
      {"not JSON", "mezclaThings storingThings"},
      {"cut in half", good.substr(0, good.size() / 2)},
      {"garbage after the object", good + "}"},
      {"an array", "[]"},
      {"null", "null"},
      {"an empty object", "{}"},
      {"binary", std::string("\x00\xff\xfe{\x01", 5)},
      {"no mezclaThings", edit([](J& d) { d.erase("mezclaThings"); })},
      {"no storingThings", edit([](J& d) { d.erase("storingThings"); })},
      {"mezclaThings an object", edit([](J& d) { d["mezclaThings"] = J::object(); })},
      {"13 locks", edit([](J& d) { d["mezclaThings"].erase(13); })},
      {"15 named values", edit([](J& d) { d["storingThings"].push_back(d["storingThings"][0]); })},
      {"a lock null", edit([](J& d) { d["mezclaThings"][3] = nullptr; })},
      {"isEncrypted a string", edit([](J& d) { d["mezclaThings"][7]["isEncrypted"] = "true"; })},
      {"no password", edit([](J& d) { d["mezclaThings"][7].erase("password"); })},
      {"encryption a number", edit([](J& d) { d["mezclaThings"][7]["encryption"] = 5; })},
      {"cipher text that does not decipher", edit([](J& d) { d["mezclaThings"][7]["encryption"] = "AAAA"; })},
      {"two locks swapped", edit([](J& d) { std::swap(d["mezclaThings"][7], d["mezclaThings"][10]); })},
      {"an unlocked value",
       edit([](J& d) {
         d["mezclaThings"][7]["isEncrypted"] = false;
         d["mezclaThings"][7]["value"] = "99999";
         d["mezclaThings"][7]["encryption"] = "";
       })},
      {"a lock holding no integer", edit([&](J& d) { d["mezclaThings"][7] = J::parse(wordLockJson); })},
      {"int_value a fraction", edit([](J& d) { d["storingThings"][9]["part"]["int_value"] = 1.5; })},
      {"int_value past 32 bits", edit([](J& d) { d["storingThings"][9]["part"]["int_value"] = 4294967296LL; })},
      {"int_value a string", edit([](J& d) { d["storingThings"][9]["part"]["int_value"] = "9"; })},
      {"bool_value a number", edit([](J& d) { d["storingThings"][1]["part"]["bool_value"] = 1; })},
      {"float_value null", edit([](J& d) { d["storingThings"][1]["part"]["float_value"] = nullptr; })},
      {"no array_bool_value", edit([](J& d) { d["storingThings"][1]["part"].erase("array_bool_value"); })},
      {"array_bool_value with a number", edit([](J& d) { d["storingThings"][1]["part"]["array_bool_value"] = {true, 2}; })},
      {"array_int_value an object", edit([](J& d) { d["storingThings"][1]["part"]["array_int_value"] = J::object(); })},
      {"part null", edit([](J& d) { d["storingThings"][1]["part"] = nullptr; })},
      {"no part", edit([](J& d) { d["storingThings"][1].erase("part"); })},
      {"a token under another key", edit([](J& d) { d["storingThings"][1]["codename"] = "wrldTknZ"; })},
      {"the date a number", edit([](J& d) { d["storingThings"][13]["part"]["string_value"] = 7; })},
      {"a named value a string", edit([](J& d) { d["storingThings"][2] = "x"; })},
      {"nested too deep", edit([&](J& d) { d["storingThings"][1]["part"]["array_string_value"] = deep; })},
      {"too long", edit([](J& d) { d["storingThings"][13]["part"]["string_value"] = std::string(1100000, 'x'); })},
  };
  Live("A");
  Play(kA);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(Files::WriteAtomic(Document().string(), std::string_view(c.text)));
    const auto files = SaveFiles();
    LogCapture log;
    PressAndFinish();
    EXPECT_EQ(labels.back(), "Not Connected");
    EXPECT_EQ(Files::ReadText(Document().string(), 4 << 20).value_or("<gone>"), c.text) << "the copy stays";
    EXPECT_EQ(SaveFiles(), files);
    EXPECT_EQ(Held(), kA);
    EXPECT_TRUE(log.Contains("CLOUD COPY IS REFUSED") || log.Contains("CLOUD: LOADING FAILED"));
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
  }
  // The good copy itself still loads.
  ASSERT_TRUE(Files::WriteAtomic(Document().string(), std::string_view(good)));
  PressAndFinish();
  EXPECT_EQ(labels.back(), "JUN/07/2025/8:10");
  EXPECT_EQ(Held(), kB);
}

// The document the game writes reads back into the same text: every member survives the trip.
TEST_F(CloudFolderTest, TheSavedDocumentReadsBackWhole) {
  CopyFrom(kB);
  const std::string text = Files::ReadText(Document().string()).value();
  std::string why;
  std::optional<MainCloudFile> f = MainCloudFile::FromJson(text, &why);
  ASSERT_TRUE(f) << why;
  EXPECT_EQ(f->ToJson(), text);
  EXPECT_EQ(f->mezclaThings.size(), 14u);
  EXPECT_EQ(f->storingThings.size(), 14u);
  for (std::size_t i = 0; i < 14; ++i) EXPECT_EQ(f->storingThings[i]->codename, std::string(MainCloudFile::namedKeys[i]));
}

// The options after a save, as the player sees them: the date fits its button. With
// INWARD_WRITE_PICTURES=DIR the pictures are written there.
TEST_F(CloudFolderTest, TheCloudButtonAfterASaveShowsTheDateInsideIt) {
  Live("A", At(2026, 11, 28, 21, 40, 57));
  Play(kA);
  PressAndFinish();
  ASSERT_EQ(Label()->text, "NOV/28/2026/21:57");
  for (const auto& [w, h] : {std::pair{540, 960}, std::pair{1080, 2340}}) {
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    SCOPED_TRACE(size);
    Renderer::Current().SetOffscreenSize(w, h);
    engine->Step();
    const Rect button = game.options->optionButtons.at(18)->GetComponent<RectTransform>()->ScreenRect();
    const Rect label = Label()->GetComponent<RectTransform>()->ScreenRect();
    // Every month at its widest (two-digit hour and second) leaves a margin inside the label.
    const std::string shown = Label()->text;
    const float room = Label()->GetComponent<RectTransform>()->LocalRect().width;
    for (int month = 1; month <= 12; ++month) {
      Label()->text = TessalyCloudSave::DateText(At(2026, month, 28, 20, 0, 58));
      EXPECT_LE(Label()->PreferredSize().x, 0.9f * room) << Label()->text;
    }
    Label()->text = shown;
    EXPECT_TRUE(label.x >= button.x - 0.5f && label.x + label.width <= button.x + button.width + 0.5f);
    if (const char* dir = std::getenv("INWARD_WRITE_PICTURES")) {
      Renderer::Current().RenderPicture().SavePng(std::string(dir) + "/options-cloud-" + size + ".png");
    }
  }
}

// WebDAV with a login: the right one works, in the address or in the settings; a wrong one
// changes nothing; neither user nor password reaches the log.
class CloudDavLoginTest : public CloudDevicesTest {};

TEST_F(CloudDavLoginTest, RightLoginSavesAWrongOneChangesNothingAndTheLogNeverShowsThem) {
  const std::string user = "dav-keeper", password = "s3cret-Pw9", wrong = "not-it-7Q";
  NginxDav dav(root / "dav", user, password);
  if (!dav.Available()) {
    if (NginxDav::MustHave()) FAIL() << "nginx is needed on CI: " << dav.Why();
    GTEST_SKIP() << "SKIPPED: " << dav.Why();
  }
  const std::filesystem::path document = dav.Root() / "cloud" / (kKey + ".json");
  LogCapture log;
  // The login in the settings.
  webdavBase = dav.Base("/cloud");
  webdavUser = user;
  webdavPassword = password;
  Live("A");
  Play(kA);
  PressAndFinish();
  EXPECT_EQ(labels.back(), "MAR/05/2026/14:9");
  ASSERT_TRUE(std::filesystem::exists(document));
  // The login in the address.
  webdavUser.clear();
  webdavPassword.clear();
  webdavBase = "http://" + user + ":" + password + "@127.0.0.1:" + std::to_string(dav.Port()) + "/cloud";
  Live("A");
  PressAndFinish();
  EXPECT_EQ(labels, (std::vector<std::string>{"Loading", "MAR/05/2026/14:9"}));
  // A wrong password on a device with more moves: nothing is saved over the copy, nothing loads.
  const std::string copy = Files::ReadText(document.string()).value();
  webdavBase = dav.Base("/cloud");
  webdavUser = user;
  webdavPassword = wrong;
  Live("B");
  Play(kB);
  const auto files = SaveFiles();
  PressAndFinish();
  EXPECT_EQ(labels, (std::vector<std::string>{"Loading", "Not Connected"}));
  EXPECT_EQ(Files::ReadText(document.string()).value(), copy);
  EXPECT_EQ(SaveFiles(), files);
  EXPECT_EQ(Held(), kB);
  EXPECT_TRUE(log.Contains("401")) << "the log says why";
  for (const LogEntry& e : log.Entries()) {
    EXPECT_EQ(e.message.find(password), std::string::npos) << e.message;
    EXPECT_EQ(e.message.find(wrong), std::string::npos) << e.message;
    EXPECT_EQ(e.message.find(user), std::string::npos) << e.message;
  }
}

}  // namespace
}  // namespace inward::test
