#include "menus/NewModeComp.h"

#include "platform/ui/Button.h"
#include "platform/ui/UiText.h"
#include "state/Mzc.h"
#include "state/Saving_StoringFile.h"
#include "state/WS.h"

namespace inward {

namespace {

bool Token(const Storing_FilePtr& t) { return t && t->part.bool_value; }

// A lock the game controller has not loaded yet (the menu refreshes as the scene starts) reads 0.
std::string Stat(const MezclaPtr& lock) { return lock ? Mzc::ReceiveInt(lock) : "0"; }

}  // namespace

void NewModeComp::Start() {
  // Added at Start, before the game controller binds its own: the mode is set when the game starts.
  // The starting block was bounded by the mode selected until now; a panel started in another mode
  // takes it again within its own mode's furthest block.
  if (startButton) {
    startButton->onClick.AddListener([this] {
      const bool time = mode == 0;
      if (WS::crrentMode == time) return;
      WS::crrentMode = time;
      ChoosingLevel(false);
    });
  }
  if (levelsButton) levelsButton->onClick.AddListener([this] { ChoosingLevel(true); });
}

void NewModeComp::Update() {
  if (!positive) return;
  positive = false;
  MenuRefresh();
}

void NewModeComp::ChoosingLevel(bool changing) {
  auto fresh = std::make_shared<Storing_File>();
  fresh->part.int_value = 1;
  Storing_FilePtr saved = Saving_StoringFile::GenerateAndLoad(fresh, "levelSkipSaved");
  int value = saved ? saved->part.int_value : 1;
  if (changing) ++value;
  const int reach = WS::crrentMode ? WS::reachBlockTime : WS::reachBlockHits;
  if (reach <= 0) value = 1;
  else if (value > reach) value = 1;
  else if (value < 1) value = reach;
  WS::currentLevelSkip = value;
  if (saved) {
    saved->part.int_value = value;
    Saving_StoringFile::Saving(saved);
  }
  if (levelsText) levelsText->text = "BLOCK " + std::to_string(value);
}

void NewModeComp::MenuRefresh() {
  const auto set = [this](int i, const std::string& text) {
    if (info[static_cast<size_t>(i)]) info[static_cast<size_t>(i)]->text = text;
  };
  set(0, modeDescription);
  ChoosingLevel(false);
  if (levelsButton) {
    levelsButton->interactable = !WS::classicMode;
    if (WS::classicMode && levelsText) levelsText->text = "CLASSIC";
    if (levelsText) {
      levelsText->color = levelsTextColor;
      if (WS::classicMode) levelsText->color.a *= 0.45f;
    }
  }
  bool allTokens = false;
  if (mode == 0) {
    set(1, Stat(WS::totalMovesModeTime));
    set(2, Stat(WS::m1HighScoreSt));
    set(3, Stat(WS::totalScoreModeTime));
    set(4, Stat(WS::gamesPlayedeModeTime));
    set(5, std::to_string(WS::classicMode ? WS::reachBlockTimeClassic : WS::reachBlockTime));
    allTokens = Token(WS::worldTokenA) && Token(WS::worldTokenB) && Token(WS::worldTokenC) && Token(WS::worldTokenD);
  } else if (mode == 1) {
    set(1, Stat(WS::totalMovesModeHits));
    set(2, Stat(WS::m2HighScoreSt));
    set(3, Stat(WS::totalScoreModeHits));
    set(4, Stat(WS::gamesPlayedeModeHits));
    set(5, std::to_string(WS::classicMode ? WS::reachBlockHitsClassic : WS::reachBlockHits));
    allTokens = Token(WS::worldTokenW) && Token(WS::worldTokenX) && Token(WS::worldTokenY) && Token(WS::worldTokenZ);
  } else {
    return;
  }
  if (allTokens && gradientMask) gradientMask->SetActive(true);
}

}  // namespace inward
