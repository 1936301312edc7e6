#include "flow/NewMainControl.h"

#include <cmath>

#include "field/BricksGenerator.h"
#include "flow/Corners.h"
#include "platform/ui/UiText.h"
#include "flow/GameOverPanel.h"
#include "game/DreamloBoards.h"
#include "game/HighScoresRole.h"
#include "game/ModePanelRole.h"
#include "game/OptionsRole.h"
#include "game/PlayGames.h"
#include "game/REF.h"
#include "game/StoredColorsData.h"
#include "platform/core/Engine.h"
#include "platform/core/GameTime.h"
#include "platform/io/Debug.h"
#include "platform/net/HttpClient.h"
#include "platform/render/Camera.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Input.h"
#include "shooting/NewBulletsController.h"
#include "shooting/NewCenterThrow.h"
#include "state/LockPass.h"
#include "state/Mezcla_Storing.h"
#include "state/Mzc.h"
#include "state/Saving_StoringFile.h"
#include "state/WS.h"
#include "toolkit/ButtonInvoke.h"
#include "toolkit/ChannelMixer.h"

namespace inward {

namespace {

// A named value fetched with its default in a new record: a stored value is never overwritten.
template <class Fill>
Storing_FilePtr Named(std::string_view key, Fill fill) {
  // The default has to be filled in before the call, because this same record is what
  // GenerateAndLoad receives.
  auto fresh = std::make_shared<Storing_File>();
  fill(*fresh);
  return Saving_StoringFile::GenerateAndLoad(fresh, key);
}

// Builds a "0" lock under the name's pass and asks the store for its saved counterpart. If either
// step returns null, the field keeps the lock it had.
void Lock(MezclaPtr& field, std::string_view name) {
  if (MezclaPtr fresh = Mzc::GenerateLock("0", LockPass::Of(name))) {
    if (MezclaPtr stored = Mezcla_Storing::GenerateAndLoad(fresh)) field = stored;
  }
}

// Returns a plain number, not the record, so later changes to the world state's copy do not touch
// what is stored. A missing record counts as 0.
int Reach(std::string_view key) {
  auto f = Named(key, [](Storing_File& r) { r.part.int_value = 0; });
  return f ? f->part.int_value : 0;
}

}  // namespace

// Searches the panel's whole game object for the role, so the reference may point at another
// component on it. Gives null for an empty reference or an object without the role, and callers
// must test for that.
ModePanelRole* NewMainControl::Panel(const Ref<Component>& panel) const {
  Component* c = panel.Get();
  return c ? c->gameObject->GetComponent<ModePanelRole>() : nullptr;
}

HighScoresRole* NewMainControl::HighScores() const {
  Component* c = showHighScores.Get();
  return c ? c->gameObject->GetComponent<HighScoresRole>() : nullptr;
}

void NewMainControl::LoadWorldState() {
  LoadTurnCounter();
  LoadStores();
}

void NewMainControl::LoadTurnCounter() {
  // A null result leaves the previous counter in place.
  if (auto moves = Named("strmv", [](Storing_File& f) { f.part.int_value = 10; })) WS::gameMoves = moves;
}

void NewMainControl::LoadStores() {
  // The two arrays are paired by index, so a token added or moved in one needs the same change in
  // the other. The first holds addresses of the world state's pointers, which lets the loop
  // replace the pointers themselves.
  Storing_FilePtr* tokens[] = {&WS::worldTokenA, &WS::worldTokenB, &WS::worldTokenC, &WS::worldTokenD,
                               &WS::worldTokenW, &WS::worldTokenX, &WS::worldTokenY, &WS::worldTokenZ};
  const char* keys[] = {"wrldTknA", "wrldTknB", "wrldTknC", "wrldTknD", "wrldTknW", "wrldTknX", "wrldTknY", "wrldTknZ"};
  for (int i = 0; i < 8; ++i) {
    if (auto t = Named(keys[i], [](Storing_File& f) { f.part.bool_value = false; })) {
      *tokens[i] = t;
      // Saved straight after loading, so a token that has just received its default is written
      // too.
      Saving_StoringFile::Saving(t);
    }
  }
  if (auto reduce = Named("red_uce", [](Storing_File& f) { f.part.int_value = 0; })) {
    Corners::scoreReduceTotal = reduce;
    Saving_StoringFile::Saving(reduce);
  }
  // Unlike the locks below, this one is not fetched from the store: the running score begins again
  // at "0" with each load.
  WS::lckScore = Mzc::GenerateLock("0", LockPass::Of("lckScore"));
  Lock(WS::m1HighScoreSt, "m1HighScoreSt");
  Lock(WS::m1HighScoreNd, "m1HighScoreNd");
  Lock(WS::m1HighScoreRd, "m1HighScoreRd");
  Lock(WS::m2HighScoreSt, "m2HighScoreSt");
  Lock(WS::m2HighScoreNd, "m2HighScoreNd");
  Lock(WS::m2HighScoreRd, "m2HighScoreRd");
  Lock(WS::totalMovesModeTime, "totalMovesModeTime");
  Lock(WS::totalScoreModeTime, "totalScoreModeTime");
  Lock(WS::gamesPlayedeModeTime, "gamesPlayedeModeTime");
  WS::reachBlockTime = Reach("ReachBlocksTime");
  WS::reachBlockTimeClassic = Reach("ReachClassicTime");
  Lock(WS::totalMovesModeHits, "totalMovesModeHits");
  Lock(WS::totalScoreModeHits, "totalScoreModeHits");
  Lock(WS::gamesPlayedeModeHits, "gamesPlayedeModeHits");
  WS::reachBlockHits = Reach("ReachBlocksHits");
  WS::reachBlockHitsClassic = Reach("ReachClassicHits");
  Lock(WS::currentPlusBalls, "currentPlusBalls");
  // The chosen colours come with the options; until one is chosen balls and launcher are white.
  if (WS::_BulletsColor.a == 0) WS::_BulletsColor = Color::White();
  if (WS::_ShooterColor.a == 0) WS::_ShooterColor = Color::White();
}

void NewMainControl::Start() {
  LoadTurnCounter();
  FixCameraSize();
  LoadStores();

  // Both panels are hidden first whatever state the scene was saved in; the startIn flags further
  // down can bring them back.
  if (showHighScores) showHighScores->gameObject->SetActive(false);
  if (showGameOver) showGameOver->gameObject->SetActive(false);

  if (startInMenu) {
    ShowTheMenu(true);
    ShowTheGame(false);
    if (!ignoreSlowStart) StartRoutine(SlowStart());
  } else {
    ShowTheMenu(false);
    // The field stays hidden even when starting straight into a game, because BlackScreen shows it
    // once the blink is over. This path skips StartGame, so no start events are sent and
    // skipLevels is left as it is.
    ShowTheGame(false);
    LoadingStart();
  }
  if (startInHighScores && showHighScores) showHighScores->gameObject->SetActive(true);
  if (startInGameOver && showGameOver) showGameOver->gameObject->SetActive(true);
  // Still in time for a game started just above: BlackScreen waits a quarter of a second and two
  // frame ends before it puts in the first block.
  WS::crrentMode = currentMode;

  if (auto* options = Engine::Current().FindObjectOfType<OptionsRole>(true)) options->LoadEverything();

  // The listeners added from here on capture this and are not removed here, so the controller must
  // live as long as the buttons can be pressed.
  if (ModePanelRole* p = Panel(modeTime)) {
    if (Button* b = p->ScoresButton()) b->onClick.AddListener([this] { ShowHighScoreTimes(); });
  }
  if (ModePanelRole* p = Panel(modeHits)) {
    if (Button* b = p->ScoresButton()) b->onClick.AddListener([this] { ShowHighScoreHits(); });
  }
  if (HighScoresRole* h = HighScores()) {
    if (Button* b = h->ExitButton()) b->onClick.AddListener([this] { HighScoresExit(); });
  }
  if (ModePanelRole* p = Panel(modeTime)) {
    if (Button* b = p->StartButton()) b->onClick.AddListener([this] { LoadGameTime(); });
  }
  if (ModePanelRole* p = Panel(modeHits)) {
    if (Button* b = p->StartButton()) b->onClick.AddListener([this] { LoadGameHits(); });
  }
}

void NewMainControl::Update() {
  if (Input::GetKeyDown(KeyCode::Escape) && goBack) goBack->DetectBack();
  // A desktop window can change shape at any time; the fit follows it.
  if (cam && std::fabs(cam->Aspect() - fittedAspect) > 1e-4f) FixCameraSize();
}

void NewMainControl::ShowTheMenu(bool value) {
  // Back at the menu the game's last changes reach the lock file: the last turn is counted after
  // game over's own save, and a game quit from the pause saves nothing of itself.
  if (value && gamePlayed && WS::totalMovesModeTime) {
    gamePlayed = false;
    Mezcla_Storing::Saving(WS::totalMovesModeTime);
  }
  // The panels are refreshed on hiding as well as on showing, and before the menu objects change
  // their active state.
  if (ModePanelRole* p = Panel(modeTime)) p->MenuRefresh();
  if (ModePanelRole* p = Panel(modeHits)) p->MenuRefresh();
  for (const Ref<GameObject>& o : showMenu)
    if (o) o->SetActive(value);
}

void NewMainControl::ShowTheGame(bool value) {
  for (const Ref<GameObject>& o : showGame)
    if (o) o->SetActive(value);
  // Game over hides the heads-up display and leaves it to the way back to the menu; the next game
  // shows it again here. (It did not, and every game after the first was played without score,
  // balls, bricks or the pause button.)
  if (value && references) {
    if (auto* hud = references->Target<Corners>(REF::corners)) {
      if (!hud->gameObject->ActiveSelf()) hud->gameObject->SetActive(true);
    }
  }
}

void NewMainControl::StartGame(bool timeMode) {
  if (transitionRunning) return;  // a second press during the transition starts nothing more
  if (timeMode) {
    Analytics& a = Analytics::Current();
    a.CustomEvent("TestingMore", {{"potions", 25}});
    a.LevelStart("TEST", {{"testing", 20}});
    a.LevelStart("TIME", {{"GamesTime", Mzc::ReceiveInt(WS::gamesPlayedeModeTime)}});
    PlayGames::IncrementEvent(PlayGames::Id("event_made_over_1000_in_time"));
    StoredColorsData::currentValuesUnlocking = {0, 0};
  } else {
    Analytics::Current().CustomEvent("TestingMore", {{"game_initiated", 20}});
    PlayGames::IncrementEvent(PlayGames::Id("event_made_over_1000_in_hits"));
    StoredColorsData::currentValuesUnlocking = {1, 0};
  }
  if (references) {
    if (auto* generator = references->Target<BricksGenerator>(REF::bricksGenerator))
      generator->skipLevels = WS::currentLevelSkip;
  }
  ShowTheMenu(false);
  LoadingStart();
}

void NewMainControl::LoadGameTime() { StartGame(true); }
void NewMainControl::LoadGameHits() { StartGame(false); }

void NewMainControl::OpenHighScores(bool timeMode) {
  HighScoresRole* h = HighScores();
  // Tested before anything is hidden, so without the panel the player keeps the menu.
  if (!h) {
    Debug::Log("THE HIGH-SCORE PANEL IS NOT IN THIS SCENE");
    return;
  }
  h->ColorForMode(timeMode);
  // Needs no null test: HighScores found its role through this same reference.
  showHighScores->gameObject->SetActive(true);
  WS::crrentMode = timeMode;
  ShowTheMenu(false);
  h->LoadAndUploadHomeScores(timeMode);
}

void NewMainControl::ShowHighScoreTimes() { OpenHighScores(true); }
void NewMainControl::ShowHighScoreHits() { OpenHighScores(false); }

void NewMainControl::HighScoresExit() {
  if (showHighScores) showHighScores->gameObject->SetActive(false);
  ShowTheMenu(true);
}

void NewMainControl::LoadingStart() {
  Time::SetTimeScale(1);
  if (references) {
    auto* mixer = references->Target<ChannelMixer>(REF::channelMixer);
    // Needs at least four channels with the fourth one filled; otherwise the game starts without
    // the sound.
    if (mixer && mixer->channels.size() > 3 && mixer->channels[3]) mixer->channels[3]->PlaySound(2);
  }
  InitiateBlackScreen();
}

void NewMainControl::InitiateBlackScreen() { StartRoutine(BlackScreen()); }

Routine NewMainControl::BlackScreen() {
  // Stays set until the last line of the routine, so StartGame ignores presses until the board is
  // ready.
  transitionRunning = true;
  gamePlayed = true;
  // Fetched once and used again after the waits, so the ball set must exist for the whole
  // transition. The other field objects are looked up after the field has been shown.
  NewBulletsController* balls = references ? references->Target<NewBulletsController>(REF::bulletsController) : nullptr;
  if (balls) {
    balls->ResetBullets();
    // Owned here: the ball set may still be hidden with the rest of the field.
    StartRoutine(balls->RemoveAllBalls(0));
  }
  if (cam) cam->backgroundColor = Color::Black();
  co_await WaitSeconds(0.2f);
  if (cam) cam->backgroundColor = Color::White();
  co_await WaitSeconds(0.05f);
  if (cam) cam->backgroundColor = Color::Black();
  co_await WaitEndOfFrame();
  ShowTheGame(true);
  // Gives the objects just activated a frame before the board is filled.
  co_await WaitEndOfFrame();
  // Unloading unused assets has nothing to do here: assets are shared and kept for the run.
  // Balls the last game left in flight (one goes a frame above) must not play on the new board.
  if (balls) balls->RetireAllNow();
  // The score on show is the new game's from its start: quitting reads it (0 goes to the menu).
  if (auto* hud = references ? references->Target<Corners>(REF::corners) : nullptr) {
    if (hud->score) hud->score->text = "0000";
  }
  WS::lastScore = -1;
  if (references) {
    auto* launcher = references->Target<NewCenterThrow>(REF::centerThrow);
    // Any shot left from the last game is cancelled before the launcher is enabled below, and
    // enabling waits until the first block is in, so play cannot begin on an unprepared board.
    if (launcher) launcher->isShooting = false;
    if (auto* generator = references->Target<BricksGenerator>(REF::bricksGenerator)) {
      // The stored blocks are restarted before the new block goes in; the other order would apply
      // the restart to the new game's block as well.
      generator->RestartStoredBlocks();
      generator->InputBlock();
    }
    if (launcher) launcher->SetEnabled(true);
    if (balls) balls->showCleaningParticles = true;
  }
  transitionRunning = false;
}

// Raises the time scale from 0.4 through 0.5 and 0.6 to 1, with waits of 0.5, 1 and 1.5 seconds
// between the steps.
Routine NewMainControl::SlowStart() {
  Time::SetTimeScale(0.4f);
  co_await WaitSeconds(0.5f);
  Time::SetTimeScale(0.5f);
  co_await WaitSeconds(1.f);
  Time::SetTimeScale(0.6f);
  co_await WaitSeconds(1.5f);
  Time::SetTimeScale(1);
  Debug::Log("speed is normal");
}

void NewMainControl::SaveAtQuit() {
  if (savedAtQuit) return;
  savedAtQuit = true;
  Corners* hud = references ? references->Target<Corners>(REF::corners) : nullptr;
  GameOverPanel* over = showGameOver.Get();
  if (!over) over = Engine::Current().FindObjectOfType<GameOverPanel>(true);
  if (over && over->lockedGameOver) {
    over->RecordAtQuit();
  } else if (hud && hud->gameObject->ActiveInHierarchy()) {
    // A game in play: its turn closes as at a turn's end (the score shown, the mode's total), so
    // the quit path below and the game over read the whole score.
    if (Mzc::ToInt(hud->scoreTemp) != 0) hud->ScoreImplemented();
    if (Mzc::ToInt(Mzc::ReceiveInt(WS::lckScore)) > 0 && over) over->RecordAtQuit();
  }
  // Every change made in place since the last write, whole; a store never read has nothing of
  // this run to write, and writing its empty list would wipe the player's file.
  int written = 0;
  if (!Mezcla_Storing::Stored().items.empty() && Mezcla_Storing::SaveStoredDisk()) ++written;
  if (!Saving_StoringFile::Stored().items.empty() && Saving_StoringFile::SaveStoredDisk()) ++written;
  Debug::Log("QUIT: " + std::to_string(written) + " STORES WRITTEN");
}

float NewMainControl::CameraSizeFor(float a) {
  float size = 5.55f;
  // Narrow screens get a larger view, growing steeply as the aspect falls: 0.5625 gives 5.55 +
  // 1.1075^6 - 1.75, about 5.65, and 0.5 gives about 6.37. From 0.58 upwards the size stays 5.55.
  if (a < 0.58f) size = 5.55f + std::pow(1.67f - a, 6.f) - 1.75f;
  return size;
}

void NewMainControl::FixCameraSize() {
  if (!cam) return;
  fittedAspect = cam->Aspect();
  cam->orthographicSize = CameraSizeFor(fittedAspect);
}

void NewMainControl::UploadScoreInitiation(const std::string& prefix, const std::string& name, int score) {
  StartRoutine(GetRequest(prefix, name, score));
}

Routine NewMainControl::GetRequest(std::string prefix, std::string name, int score) {
  const std::string url = prefix + name + "/" + std::to_string(score);
  // The URL holds the board's private code: the log gets it masked.
  Debug::Log("OUTPUT URL WAS " + DreamloBoards::Printable(url));
  const std::string page = url.substr(url.rfind('/') + 1);
  const HttpResponse r = co_await HttpClient::Current().Get(url, this);
  if (r.ok) Debug::Log(page + ":\nReceived: " + DreamloBoards::Printable(r.body.substr(0, 200)));
  else if (r.status != 0) Debug::Log(page + ": HTTP Error: " + DreamloBoards::Printable(r.error));
  else Debug::Log(page + ": Error: " + DreamloBoards::Printable(r.error));
}

}  // namespace inward
