/*
 * Keeps the player's progress in step with one cloud copy, chosen by comparing total moves. A
 * press starts at most one chain: Decide reads the copy and goes on to Save, Load or ShowDate, and
 * the other entry points start one of those directly. Save gathers the world state and the named
 * values into a record; Load puts a record back into both and into their stores. Save and Load
 * slow the game nearly to a halt through Hold and must reach Release on every path after it.
 */
#include "online/TessalyCloudSave.h"

#include <array>

#include "flow/Corners.h"
#include "online/CloudSaving.h"
#include "online/MainCloudFile.h"
#include "platform/core/GameObject.h"
#include "platform/core/GameTime.h"
#include "platform/io/Debug.h"
#include "platform/services/GameServices.h"
#include "state/Mezcla_Storing.h"
#include "state/Mzc.h"
#include "state/Saving_StoringFile.h"
#include "state/WS.h"

namespace inward {
namespace {

constexpr float standStill = 0.000001f;
// Waits during a hold must use real time: at this time scale a scaled wait of 0.1 s would last
// 100000 real seconds.
constexpr double pause = 0.1;  // real seconds: the game stands still meanwhile

// The world state's locks in the order of mezclaThings slots 1..13.
std::array<MezclaPtr*, 13> LockFields() {
  // These are the addresses of the fields, so Save can read through them and Load can replace what
  // they hold. Entry i belongs to slot i + 1, as slot 0 has no field.
  return {&WS::m1HighScoreSt,      &WS::m1HighScoreNd,      &WS::m1HighScoreRd,        &WS::m2HighScoreSt,
          &WS::m2HighScoreNd,      &WS::m2HighScoreRd,      &WS::totalMovesModeTime,   &WS::totalScoreModeTime,
          &WS::gamesPlayedeModeTime, &WS::totalMovesModeHits, &WS::totalScoreModeHits, &WS::gamesPlayedeModeHits,
          &WS::currentPlusBalls};
}
std::array<Storing_FilePtr*, 8> TokenFields() {
  // Here entry i belongs to slot i itself, without the offset of the locks.
  return {&WS::worldTokenA, &WS::worldTokenB, &WS::worldTokenC, &WS::worldTokenD,
          &WS::worldTokenW, &WS::worldTokenX, &WS::worldTokenY, &WS::worldTokenZ};
}

int LocalMoves() {
  // A lock that is not loaded counts as 0 moves. Reading into long long keeps the sum of two large
  // ints from overflowing.
  const auto read = [](const MezclaPtr& m) -> long long { return m ? Mzc::ToInt(Mzc::ReceiveInt(m)) : 0; };
  return static_cast<int>(read(WS::totalMovesModeTime) + read(WS::totalMovesModeHits));
}

// The named value of `key` in the store, made with int 0 when new.
Storing_FilePtr NamedInt(std::string_view key) {
  auto fresh = std::make_shared<Storing_File>();
  fresh->part.int_value = 0;
  return Saving_StoringFile::GenerateAndLoad(fresh, key);
}

}  // namespace

std::string TessalyCloudSave::DateText(const std::tm& t) {
  static constexpr const char* months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                           "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  // tm_mon counts from 0 and tm_year from 1900, so 2 and 124 read MAR and 2024. A month outside 0
  // to 11 falls back to JAN instead of indexing past the table.
  const int m = t.tm_mon >= 0 && t.tm_mon < 12 ? t.tm_mon : 0;
  const std::string day = (t.tm_mday < 10 && t.tm_mday >= 0 ? "0" : "") + std::to_string(t.tm_mday);
  return std::string(months[m]) + "/" + day + "/" + std::to_string(t.tm_year + 1900) + "/" +
         std::to_string(t.tm_hour) + ":" + std::to_string(t.tm_sec);
}

std::string TessalyCloudSave::ReceiveCurrentTime() {
  if (clock) return DateText(clock());
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return DateText(local);
}

std::string TessalyCloudSave::KeyOf(const std::string& id) {
  // The four indexes below need at least four characters. The id "abcd1" gives
  // "aH-bX-abcd1-Xc-Hd"; the same id always gives the same key, which is how a load finds what a
  // save wrote.
  if (id.size() < 4) return {};
  return std::string(1, id[0]) + "H-" + id[1] + "X-" + id + "-X" + id[2] + "-H" + id[3];
}

std::string TessalyCloudSave::ReceiveUserCode() {
  const std::string key = KeyOf(GameServices::Current().LocalPlayer().id);
  if (key.empty()) Debug::LogError("CLOUD: THE PLAYER ID IS SHORTER THAN FOUR CHARACTERS; NO CLOUD KEY");
  return key;
}

CloudSaving* TessalyCloudSave::Cloud() {
  if (!cloud) cloud = gameObject->GetComponent<CloudSaving>();
  return cloud.Get();
}

void TessalyCloudSave::Say(const Ref<UiText>& status, const std::string& text) {
  // The text is remembered even when the label is gone, so a press during a running chain can put
  // it back.
  said = text;
  if (UiText* t = status.Get()) t->text = text;
}

void TessalyCloudSave::Hold() {
  holding = true;
  Time::SetTimeScale(standStill);
}

void TessalyCloudSave::Release() {
  holding = false;
  Time::SetTimeScale(1);
}

void TessalyCloudSave::OnDisable() {
  // A chain stopped half-way (the object went away) must not leave the game standing still.
  if (holding) Release();
}

bool TessalyCloudSave::Launch(Routine r) {
  if (Busy()) {
    Debug::Log("CLOUD: A SAVE OR LOAD IS STILL RUNNING; THIS PRESS STARTS NOTHING");
    return false;
  }
  chain = StartRoutine(std::move(r));
  return true;
}

void TessalyCloudSave::DecideSaveOrLoad(Ref<UiText> status) {
  if (Busy()) {
    // The options wrote "Not Connected" before calling: the running chain's text comes back.
    if (UiText* t = status.Get()) t->text = said;
    Debug::Log("CLOUD: A SAVE OR LOAD IS STILL RUNNING; THIS PRESS STARTS NOTHING");
    return;
  }
  // Decide awaits Save, ShowDate and Load directly. Going through Launch would refuse them,
  // because the chain that asks is itself still running.
  Launch(Decide(status));
}
void TessalyCloudSave::SavingGameTessaly(Ref<UiText> status) { Launch(Save(status)); }
void TessalyCloudSave::LoadingGameTessaly(Ref<UiText> status) { Launch(Load(status)); }
void TessalyCloudSave::TextDateLoad(Ref<UiText> status) { Launch(ShowDate(status)); }

Routine TessalyCloudSave::Decide(Ref<UiText> status) {
  Say(status, "Loading");
  co_await WaitRealSeconds(pause);
  CloudSaving* c = Cloud();
  if (!GameServices::IsAuthenticatedOnline() || !c) {
    // This press ends as not connected even if the store signs in now; the attempt prepares the
    // store for a later press.
    if (c) c->SignIn();
    else Debug::LogError("CLOUD: NO CLOUD STORE IN THE SCENE");
    Say(status, "Not Connected");
    co_return;
  }
  const std::string key = ReceiveUserCode();
  if (key.empty()) {
    Say(status, "Not Connected");
    co_return;
  }
  CloudLoad found;
  co_await c->LoadCloudSpecificData(key, found);
  switch (found.outcome) {
    case CloudRead::Outcome::Absent: co_await Save(status); co_return;
    case CloudRead::Outcome::Error:
      // No copy to compare with: saving now could destroy a copy that only failed to arrive.
      Debug::LogWarning("CLOUD: THE CLOUD COPY COULD NOT BE READ; NOTHING SAVED OR LOADED");
      Say(status, "Not Connected");
      co_return;
    case CloudRead::Outcome::Found: break;
  }
  // Slots 7 and 10 are the total moves of the two modes. With 120 and 30 in the cloud and 200
  // here, 150 is less than 200 and the local progress is saved; equal totals transfer nothing and
  // just show the date.
  const long long cloudMoves = static_cast<long long>(found.record->IntAt(7)) + found.record->IntAt(10);
  const long long localMoves = LocalMoves();
  Debug::Log("CLOUD: MOVES IN THE CLOUD " + std::to_string(cloudMoves) + ", HERE " + std::to_string(localMoves));
  if (cloudMoves < localMoves) co_await Save(status);
  else if (cloudMoves == localMoves) co_await ShowDate(status);
  else co_await Load(status);
}

Routine TessalyCloudSave::Save(Ref<UiText> status) {
  CloudSaving* c = Cloud();
  const std::string key = ReceiveUserCode();
  if (!c || key.empty()) co_return;
  // The hold starts after the checks above, so their early return has nothing to release.
  Hold();
  Say(status, "Saving");
  MainCloudFile file;
  // Slot 0 is reserved: any lock will do, so it carries none of the game's pass phrases.
  file.mezclaThings.push_back(Mzc::GenerateLock("0", "reserved"));
  for (MezclaPtr* field : LockFields()) file.mezclaThings.push_back(*field);
  for (Storing_FilePtr* token : TokenFields()) file.storingThings.push_back(*token);
  // The total may not have been loaded yet, so it is fetched from the named store, or made as 0,
  // before it takes slot 8. The order of these pushes is the slot order that reading checks by
  // key.
  if (!Corners::scoreReduceTotal) Corners::scoreReduceTotal = NamedInt("red_uce");
  file.storingThings.push_back(Corners::scoreReduceTotal);
  for (std::size_t slot = 9; slot <= 12; ++slot) file.storingThings.push_back(NamedInt(MainCloudFile::namedKeys[slot]));
  auto date = std::make_shared<Storing_File>();
  date->part.string_value = ReceiveCurrentTime();
  file.storingThings.push_back(date);
  for (std::size_t i = 0; i < MainCloudFile::slots; ++i) {
    if (!file.mezclaThings[i] || !file.storingThings[i]) {
      // The scene has not loaded the progress: a copy with holes would load as damage elsewhere.
      Debug::LogError("CLOUD: THE PROGRESS IS NOT LOADED (SLOT " + std::to_string(i) + "); NOTHING SAVED");
      Release();
      co_return;
    }
  }
  // No done flag is passed, so a failed write is only logged. ShowDate then reads the cloud again,
  // and the label shows the date of the copy that is really there.
  co_await c->SaveCloudObjectData(key, std::move(file));
  co_await WaitRealSeconds(pause);
  co_await ShowDate(status);
  Release();
}

Routine TessalyCloudSave::Load(Ref<UiText> status) {
  CloudSaving* c = Cloud();
  const std::string key = ReceiveUserCode();
  if (!c || key.empty()) co_return;
  Hold();
  Say(status, "Loading");
  CloudLoad found;
  co_await c->LoadCloudSpecificData(key, found);
  co_await WaitRealSeconds(pause);
  // A record is present only when FromJson accepted all of it, so the loops can use every slot
  // without null checks. After an error or an absent key the local progress stays as it was.
  if (found.record) {
    const MainCloudFile& f = *found.record;
    const auto locks = LockFields();
    // Starts at 1 to leave out the reserved lock; slot 7, for example, goes to entry 6,
    // totalMovesModeTime.
    for (std::size_t slot = 1; slot < MainCloudFile::slots; ++slot) {
      *locks[slot - 1] = f.mezclaThings[slot];
      // The lock store holds the new record in the old one's place, so the next save of any lock
      // writes it (and not the replaced one).
      Mezcla_Storing::InputValueInStored(f.mezclaThings[slot]);
    }
    const auto tokens = TokenFields();
    for (std::size_t slot = 0; slot < tokens.size(); ++slot) {
      *tokens[slot] = f.storingThings[slot];
      Saving_StoringFile::InputValueInStored(f.storingThings[slot]);
    }
    Corners::scoreReduceTotal = f.storingThings[8];
    Saving_StoringFile::InputValueInStored(f.storingThings[8]);
    // The furthest blocks have no world state field among those set here, so they go to the named
    // store alone, each under its slot's key.
    for (std::size_t slot = 9; slot <= 12; ++slot) {
      const Storing_FilePtr& reach = f.storingThings[slot];
      Saving_StoringFile::GenerateAndLoad(reach, MainCloudFile::namedKeys[slot]);
      Saving_StoringFile::Saving(reach);
    }
    Debug::Log("CLOUD: THE CLOUD COPY OF " + f.Date() + " IS LOADED");
  }
  co_await ShowDate(status);
  Release();
}

Routine TessalyCloudSave::ShowDate(Ref<UiText> status) {
  CloudSaving* c = Cloud();
  const std::string key = ReceiveUserCode();
  if (!c || key.empty()) co_return;
  CloudLoad found;
  // Reads the copy afresh instead of taking a record from the caller, so the label reflects the
  // cloud and not what was just sent or applied.
  co_await c->LoadCloudSpecificData(key, found);
  switch (found.outcome) {
    case CloudRead::Outcome::Found: Say(status, found.record->Date()); break;
    case CloudRead::Outcome::Absent: Say(status, ""); break;
    case CloudRead::Outcome::Error: Say(status, "Not Connected"); break;
  }
}

}  // namespace inward
