/*
 * Watches the game scene to record its games and turns, and, when autoplay is on, plays it by
 * queueing the input a player would give. PlayWalker handles the tutorial scene; PlaySession
 * handles the game scene. Update infers the start and end of a game from the scene's state and
 * then, at most one step every few frames, lets the bot act. A turn begins through the launcher's
 * callback and ends when FixedUpdate sees the ball set's latch close, or when a game over or a new
 * turn cuts it short. The finished records go into a JSON report when the game limit is reached
 * and again on destruction.
 */
#include "app/PlaySession.h"

#include <cctype>
#include <cmath>

#include <nlohmann/json.hpp>

#include "field/BricksGenerator.h"
#include "field/GameClearedScript.h"
#include "field/GridObject.h"
#include "field/HexaGrid.h"
#include "flow/GameOverPanel.h"
#include "flow/NewMainControl.h"
#include "flow/TutorialScript.h"
#include "menus/NewModeComp.h"
#if __has_include("menus/OptionsControl.h")
#include "menus/OptionsControl.h"
// Set only when the options panel's header exists; without it WalkOptions compiles to a stub that
// gives up at once, and Update has no step that closes a panel left open.
#define INWARD_PLAY_OPTIONS 1
#endif
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/GameTime.h"
#include "platform/io/Debug.h"
#include "platform/io/Files.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiText.h"
#include "platform/ui/Input.h"
#include "platform/ui/RectTransform.h"
#include "shooting/NewBulletsController.h"
#include "shooting/NewCenterThrow.h"
#include "state/Mzc.h"
#include "state/WS.h"

namespace inward {

namespace {

// Takes null, so optional buttons can be passed straight in; a hidden or non-interactable button
// counts as not there.
bool Showing(const Button* b) { return b && b->gameObject->ActiveInHierarchy() && b->interactable; }

// A tap on the button's centre, as a player's finger would press it (the next frame).
bool TapButton(Button* button) {
  // False means nothing was pressed. Callers rely on it to try another button or to leave their
  // state as it is.
  if (!Showing(button)) return false;
  const auto* rect = button->gameObject->GetComponent<RectTransform>();
  // Without a rectangle there is no point on the screen to tap, so the button is clicked directly.
  if (!rect) return button->Click();
  const auto c = rect->ScreenCorners();
  // Corners 0 and 2 are used as opposite ends of a diagonal, so their mean is the centre: (100,
  // 200) and (300, 260) give (200, 230).
  const Vector2 centre{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
  Input::Current().QueueTap(centre, Time::FrameCount() + 1);
  return true;
}

// Matches either "skip" anywhere in the object's name, in any case, or a child label that is
// exactly "SKIP".
bool IsSkipButton(const Button& b) {
  std::string lower;
  // The cast to unsigned char matters: std::tolower is undefined for a negative char value.
  for (char ch : b.gameObject->name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (lower.find("skip") != std::string::npos) return true;
  std::vector<UiText*> texts;
  b.gameObject->GetComponentsInChildren<UiText>(texts);
  for (const UiText* t : texts) {
    if (t->text == "SKIP") return true;
  }
  return false;
}

}  // namespace

namespace {

// Two overloads give one spelling for both kinds of member, so the options code below compiles
// whether OptionsControl holds plain pointers or Refs.
template <class T>
T* Raw(T* p) {
  return p;
}
template <class T>
T* Raw(const Ref<T>& r) {
  return r.Get();
}

}  // namespace

// The walker has to survive scene loads, because Update recognises a new scene by comparing its
// index with the one remembered from the last.
void PlayWalker::Awake() { Engine::Current().DontDestroyOnLoad(gameObject); }

// Tracks the active scene in every run, but acts only in scene 2 and only while `acting` is set; a
// replay clears that flag because the recorded taps take the bot's place.
void PlayWalker::Update() {
  Engine& engine = Engine::Current();
  const int index = engine.scenes.ActiveSceneIndex();
  // Entering another scene restarts the clock and clears `skipped`, so a later visit to the
  // tutorial is played from the beginning with its full time allowance.
  if (index != sceneIndex) {
    sceneIndex = index;
    sceneEnteredAt = Time::RealtimeSinceStartup();
    skipped = false;
  }
  if (index != 2 || skipped || !acting) return;
  // The tutorial, played: a tap on one of the stage's bricks whenever no ball is in flight (one ball
  // a tap); SKIP only if it has not ended by `skipAfterSeconds`.
  if (Time::RealtimeSinceStartup() - sceneEnteredAt < skipAfterSeconds) {
    auto* tutorial = engine.ActiveScene().FindObjectOfType<TutorialScript>();
    auto* balls = engine.ActiveScene().FindObjectOfType<NewBulletsController>();
    const Camera* cam = Camera::Main();
    // Outside stages 1 to 7 the walker just waits. The clock keeps running meanwhile, so a
    // tutorial that stays there still ends in SKIP.
    if (!tutorial || !balls || !cam || tutorial->Stage() < 1 || tutorial->Stage() > 7) return;
    // A queued tap lands a frame later, so the list of moving balls is still empty just after one.
    // The gap of eight frames prevents a second tap in that time: after a tap at frame 100 the
    // next comes at 108 at the earliest.
    if (!balls->ballsThatAreMoving.empty() || Time::FrameCount() < lastTap + 8) return;
    const std::vector<Vector2> bricks = tutorial->BrickPositions();
    if (bricks.empty()) return;
    lastTap = Time::FrameCount();
    // Brick positions are in world units while taps are in screen pixels, hence the conversion
    // through the camera.
    const Vector3 at = cam->WorldToScreenPoint({bricks.front().x, bricks.front().y, 0});
    Input::Current().QueueTap({at.x, at.y}, Time::FrameCount() + 1);
    return;
  }
  // `skipped` is set only once a tap was really queued, so a SKIP button that is not showing yet
  // is tried again on the next frame.
  for (Button* b : engine.ActiveScene().FindObjectsOfType<Button>()) {
    if (IsSkipButton(*b) && TapButton(b)) {
      Debug::Log("PLAY: THE TUTORIAL IS SKIPPED");
      skipped = true;
      return;
    }
  }
}

void PlaySession::Start() {
  // Later code uses these six without testing each one, so the session switches itself off if one
  // is missing. The buttons and the cleared panel are optional and are tested where they are used.
  if (!controller || !generator || !gameOver || !launcher || !balls || !grid) {
    Debug::LogError("PLAY SESSION: THE GAME SCENE LACKS A COMPONENT IT NEEDS; NOTHING IS WATCHED");
    SetEnabled(false);
    return;
  }
  launcher->onTurnStarted = [this] { BeginTurn(); };
  // Mode 0 is the time panel; a panel with another mode value is taken as the hits panel.
  for (NewModeComp* panel : Engine::Current().ActiveScene().FindObjectsOfType<NewModeComp>(true)) {
    (panel->mode == 0 ? timePanel : hitsPanel) = panel;
  }
  // Kept as text from before the first game, so the report can show the totals at both ends of the
  // run; WriteReport parses it back.
  statisticsAtStart = Statistics().dump();
}

// Reads the stored totals of both modes: the m1 scores belong to time, the m2 scores to hits. The
// ordered JSON type keeps the keys in the order written here.
nlohmann::ordered_json PlaySession::Statistics() {
  using nlohmann::ordered_json;
  const auto n = [](const MezclaPtr& m) { return Mzc::ToInt(Mzc::ReceiveInt(m)); };
  return ordered_json{
      {"time",
       {{"gamesPlayed", n(WS::gamesPlayedeModeTime)}, {"totalScore", n(WS::totalScoreModeTime)},
        {"totalMoves", n(WS::totalMovesModeTime)},
        {"topThree", {n(WS::m1HighScoreSt), n(WS::m1HighScoreNd), n(WS::m1HighScoreRd)}},
        {"furthestBlock", WS::reachBlockTime}, {"furthestBlockClassic", WS::reachBlockTimeClassic}}},
      {"hits",
       {{"gamesPlayed", n(WS::gamesPlayedeModeHits)}, {"totalScore", n(WS::totalScoreModeHits)},
        {"totalMoves", n(WS::totalMovesModeHits)},
        {"topThree", {n(WS::m2HighScoreSt), n(WS::m2HighScoreNd), n(WS::m2HighScoreRd)}},
        {"furthestBlock", WS::reachBlockHits}, {"furthestBlockClassic", WS::reachBlockHitsClassic}}},
      {"upgrade", n(WS::currentPlusBalls)}};
}

// `playing` stays true after a game over until the menu returns, so `playing` with `gameOverSeen`
// is the state in between: the game is over but not yet left.
bool PlaySession::InGame() const { return playing && !gameOverSeen; }

bool PlaySession::Press(Button* button) { return TapButton(button); }

// Takes one step per call and returns true if it used this turn of the bot, so the caller pauses
// before the next. Step 0 opens the panel, steps 1 to 5 each press one button, step 6 reads the
// last label and closes, and -1 means done for good. With five presses that makes seven acting
// calls.
bool PlaySession::WalkOptions() {
#ifdef INWARD_PLAY_OPTIONS
  // Once a run, before the first game: open the options, press the online wait and the automatic
  // shot's wait twice each (changed, then back) and the volume once, reading every label before and
  // after, and close the panel.
  static constexpr int presses[][2] = {{0, 0}, {0, 0}, {1, 1}, {1, 1}, {4, 4}};  // button, label
  if (optionsStep < 0) return false;
  OptionsControl* options = Engine::Current().ActiveScene().FindObjectOfType<OptionsControl>(true);
  if (!options) {
    optionsStep = -1;
    return false;
  }
  const auto label = [&](int i) -> std::string {
    const auto at = static_cast<std::size_t>(i);
    // The arrays belong to OptionsControl and may be shorter than the indices in `presses`; a
    // missing label reads as empty and a missing button becomes null, which Press refuses.
    if (at >= std::size(options->textButtons)) return "";
    const UiText* t = Raw(options->textButtons[at]);
    return t ? t->text : "";
  };
  const auto button = [&](int i) -> Button* {
    const auto at = static_cast<std::size_t>(i);
    return at < std::size(options->optionButtons) ? Raw(options->optionButtons[at]) : nullptr;
  };
  const int count = static_cast<int>(std::size(presses));
  if (optionsStep == 0) {
    if (!Press(Raw(options->cornerButton))) {
      optionsStep = -1;
      return false;
    }
    PlayRecord::Panel("options");
    optionsStep = 1;
    return true;
  }
  // A press lands on the next frame, so its "after" label can only be read one step later. At step
  // 3 this completes the entry of presses[1], the one made at step 2.
  if (optionsStep > 1 && !optionsLog.empty()) optionsLog.back()["after"] = label(presses[optionsStep - 2][1]);
  if (optionsStep <= count) {
    const int index = presses[optionsStep - 1][0];
    optionsLog.push_back({{"button", index}, {"before", label(presses[optionsStep - 1][1])}});
    // The step advances before the press and whatever its result, so a button that cannot be
    // pressed is noted in the log but cannot stall the walk.
    ++optionsStep;
    if (!Press(button(index))) optionsLog.back()["pressed"] = false;
    return true;
  }
  Press(Raw(options->continueButton));
  for (const auto& entry : optionsLog) {
    Debug::Log("PLAY: OPTION " + entry["button"].dump() + ": " + entry.value("before", std::string()) + " -> " +
               entry.value("after", std::string()));
  }
  optionsStep = -1;
  return true;
#else
  if (optionsStep == 0) Debug::Log("PLAY: NO OPTIONS PANEL IN THIS BUILD; THE OPTIONS ARE NOT WALKED");
  optionsStep = -1;
  return false;
#endif
}

// Taps where the world's origin appears on the screen. Without a main camera nothing is queued,
// and Update tries again after its usual pause.
void PlaySession::TapCentre() {
  const Camera* cam = Camera::Main();
  if (!cam) return;
  const Vector3 s = cam->WorldToScreenPoint({0, 0, 0});
  Input::Current().QueueTap({s.x, s.y}, Time::FrameCount() + 1);
}

// Turns the chosen aim into input. A plan of at most one part is a plain tap; a longer one presses
// and holds, and Drag moves the pointer from part to part. `pendingAim` stays set until BeginTurn
// copies its predictions into the turn's record.
void PlaySession::AimAndPress() {
  pendingAim = aim.Choose(*launcher, *balls, *grid);
  if (pendingAim.parts.size() <= 1) {
    Input::Current().QueueTap(pendingAim.screenPoint, Time::FrameCount() + 1);
    return;
  }
  Input::Current().QueueAtFrame(Time::FrameCount() + 1, InputEvent::Down(pendingAim.screenPoint));
  dragParts = pendingAim.parts;
  // Part 0 is already served by the press itself, so the first move goes to part 1.
  nextPart = 1;
  holding = true;
}

void PlaySession::Drag() {
  if (!holding) return;
  Input& input = Input::Current();
  const std::uint64_t next = Time::FrameCount() + 1;
  // The launcher reads the held pointer at every shot: the move lands before the next ball is due
  // (the shortest launch interval is longer than two frames).
  if (launcher->isShooting && nextPart < dragParts.size() && launcher->wLaunch >= dragParts[nextPart].fromBall &&
      launcher->ballsLaunching) {
    // One part is taken up per call, once enough balls have been launched: a part with fromBall 10
    // is queued when wLaunch reaches 10.
    input.QueueAtFrame(next, InputEvent::Move(dragParts[nextPart].screenPoint));
    ++nextPart;
  }
  // Lets go when the last ball has left or the game is over. Testing wLaunch > 0 keeps the pointer
  // down before the first ball, when ballsLaunching may also be false.
  if ((launcher->isShooting && !launcher->ballsLaunching && launcher->wLaunch > 0) || !InGame()) {
    // Releases at the point the pointer was last sent to: with three parts and nextPart at 2, that
    // is part 1. nextPart is at least 1 while holding, so the index cannot fall below 0.
    input.QueueAtFrame(next, InputEvent::Up(dragParts[std::min(nextPart, dragParts.size()) - 1].screenPoint));
    holding = false;
  }
}

// The first half observes and runs whoever plays; the second half is the bot. The order matters:
// the bot's choices rest on `playing`, `gameOverSeen` and `gamesEnded` as just updated.
void PlaySession::Update() {
  if (!controller) return;
  // What the scene did since the last frame: a game began (its first board is being built), ended
  // (game over locked), or the menu came back.
  const bool transition = controller->InTransition();
  if (!playing && !transition && generator->IsActiveAndEnabled() && launcher->IsActiveAndEnabled() &&
      grid->CountTotalBricks() > 0)
    BeginGame();
  if (InGame() && gameOver->lockedGameOver) EndGame("danger");
  // The time mode's START button stands for the whole menu: while it is active, the menu counts as
  // showing.
  const bool menuBack = timeStart && timeStart->gameObject->ActiveInHierarchy();
  if (!playing && menuBack && !transition) PlayRecord::Panel("menu");
  if (InGame()) PlayRecord::Panel(cleared && cleared->IsOpen() ? "cleared" : "game");
  if (playing && gameOverSeen) PlayRecord::Panel("game over");
  if (highScoresExit && highScoresExit->gameObject->ActiveInHierarchy()) PlayRecord::Panel("high scores");
  // The game is closed only here, once the menu is back and the game-over lock is off. If no game
  // over was seen on the way, the player left, and the game ends as "quit". `gameRecords` cannot
  // be empty, since only BeginGame sets `playing` and it adds a record.
  if (playing && menuBack && !gameOver->lockedGameOver) {
    if (!gameOverSeen) EndGame("quit");
    playing = false;
    const bool time = gameRecords.back().timeMode;
    gameRecords.back().topThree[0] = Mzc::ToInt(Mzc::ReceiveInt(time ? WS::m1HighScoreSt : WS::m2HighScoreSt));
    gameRecords.back().topThree[1] = Mzc::ToInt(Mzc::ReceiveInt(time ? WS::m1HighScoreNd : WS::m2HighScoreNd));
    gameRecords.back().topThree[2] = Mzc::ToInt(Mzc::ReceiveInt(time ? WS::m1HighScoreRd : WS::m2HighScoreRd));
    ++gamesEnded;
    // A limit of 0 means no limit.
    if (games > 0 && gamesEnded >= games) {
      WriteReport();
      Engine::Current().Quit();
      return;
    }
  }

  // Drag comes before the pause below, because it has to follow the launcher on each frame while
  // the pointer is held.
  if (autoplay) Drag();
  // Waits three frames between actions, so a queued tap can land and show its effect before the
  // bot looks again: after acting at frame 200 it acts next at 203 or later.
  if (!autoplay || holding || Time::FrameCount() < actionFrame + 3) return;
  const auto acted = [this] { actionFrame = Time::FrameCount(); };
  // The options walk goes on with the menu hidden under the panel.
  if (optionsStep > 0 && WalkOptions()) {
    acted();
    return;
  }
#ifdef INWARD_PLAY_OPTIONS
  // An options panel left open (the walk is over, or a tap landed on the corner button) is closed,
  // as a player would: the menu under it is what the bot plays from.
  if (optionsStep < 0) {
    if (!optionsPanel) optionsPanel = Engine::Current().ActiveScene().FindObjectOfType<OptionsControl>(true);
    if (OptionsControl* options = optionsPanel.Get()) {
      if (Press(Raw(options->continueButton))) {
        acted();
        return;
      }
    }
  }
#endif
  // A placed game over opens the high-score panel over the menu; the bot reads it a moment and
  // goes back, as a player would.
  if (Button* exit = highScoresExit.Get(); exit && exit->gameObject->ActiveInHierarchy()) {
    // A negative `scoresOpenedAt` means the panel was not open until now; the dwell is counted in
    // game time from here.
    if (scoresOpenedAt < 0) scoresOpenedAt = Time::GameTimePrecise();
    if (Time::GameTimePrecise() - scoresOpenedAt >= highScoresDwell && Press(exit)) {
      scoresOpenedAt = -1;
      acted();
    }
    // Returns even when nothing was pressed, so the bot never reaches for the menu while this
    // panel lies over it.
    return;
  }
  scoresOpenedAt = -1;
  if (!playing && !transition && menuBack) {
    // With modeChoice 2 the modes alternate by the number of games ended: 0, 2, 4 give time and 1,
    // 3, 5 give hits.
    const bool time = modeChoice == 0 || (modeChoice == 2 && gamesEnded % 2 == 0);
    // A player reaches the other mode's panel by a swipe; the bot uses the arrow key (the same
    // slide). A menu that does not answer the key keeps both STARTs in reach.
    if (WS::crrentMode != time && modeKeyPresses < 1) {
      // Limits the key to one press per start; if the mode still differs afterwards, the code goes
      // on to the START button. The count is cleared when START is pressed.
      ++modeKeyPresses;
      Input::Current().QueueAtFrame(Time::FrameCount() + 1, InputEvent::Key(KeyCode::RightArrow, true));
      Input::Current().QueueAtFrame(Time::FrameCount() + 2, InputEvent::Key(KeyCode::RightArrow, false));
      acted();
      return;
    }
    if (WalkOptions()) {
      acted();
      return;
    }
    // Once a run, the starting block is chosen again (it stays within the blocks reached).
    NewModeComp* panel = time ? timePanel.Get() : hitsPanel.Get();
    // Marked as done only if the press worked, so a levels button that is not showing yet gets
    // another chance.
    if (!blockChosen && panel && Press(panel->levelsButton.Get())) {
      blockChosen = true;
      acted();
      return;
    }
    if (Press(time ? timeStart.Get() : hitsStart.Get())) {
      modeKeyPresses = 0;
      acted();
    }
    return;
  }
  // The exit is tried only if the continue button could not be pressed, so one pass never queues
  // both taps.
  if (Press(continueButton.Get()) || Press(gameOverExit.Get())) {
    acted();
    return;
  }
  // Automatic shooting switches off at every new block; the bot taps the centre again once the
  // launcher is ready, as a player would.
  const bool ready = InGame() && launcher->IsActiveAndEnabled() && !launcher->shootingItself &&
                     !launcher->isShooting && launcher->workingPaused && !balls->lockCoroutine &&
                     grid->CountTotalBricks() > 0 && (!cleared || !cleared->IsOpen());
  // The first board of a game shows its bricks a frame before their energies are dealt and the
  // ring is placed: the aim waits for the ring, the last thing a board gets.
  const auto ringPlaced = [this] {
    for (const GridObject* g : grid->allBricks) {
      if (g->isDanger) return true;
    }
    return false;
  };
  if (ready && (!aimBot || ringPlaced())) {
    acted();
    if (aimBot) AimAndPress();
    else TapCentre();
  }
}

// Counts physics steps as the measure of a turn's length and watches for the turn's end.
void PlaySession::FixedUpdate() {
  ++fixedSteps;
  if (!launcher || !balls || !grid) return;
  // The ball set's latch closes the moment a turn ends; a board that emptied marks it cleared.
  const bool latched = balls->lockCoroutine;
  // Only the change from open to closed ends a turn; a turn that starts while the latch is still
  // closed from the previous one is not ended at once. An empty board counts as "cleared" only if
  // this turn broke bricks.
  if (inTurn && latched && !wasLatched)
    EndTurn(balls->Stats().bricksBroken > 0 && grid->CountTotalBricks() == 0 ? "cleared" : "inward");
  wasLatched = latched;
}

// Notes what is true at the start, because the current block moves on during play, and clears the
// totals that EndTurn adds to.
void PlaySession::BeginGame() {
  playing = true;
  gameOverSeen = false;
  GameRecord g;
  g.timeMode = WS::crrentMode;
  g.classic = WS::classicMode;
  g.startBlock = WS::currentBlock;
  g.bot = aimBot ? "aim" : "auto";
  gameRecords.push_back(g);
  gameStartTime = Time::GameTimePrecise();
  gameStartReal = Time::RealtimeSinceStartup();
  brokenInGame = launchedInGame = 0;
  Debug::Log("PLAY: GAME " + std::to_string(gameRecords.size()) + " IN THE " + (g.timeMode ? "TIME" : "HITS") +
             " MODE" + (g.classic ? " (CLASSIC)" : "") + " FROM BLOCK " + std::to_string(g.startBlock));
}

void PlaySession::EndGame(const char* how) {
  // An open turn is closed first, because EndTurn adds its balls and broken bricks to the totals
  // copied below.
  if (inTurn) EndTurn("game over");
  gameOverSeen = true;
  if (gameRecords.empty()) return;
  GameRecord& g = gameRecords.back();
  g.blocks = WS::currentBlock;
  g.score = Mzc::ToInt(Mzc::ReceiveInt(WS::lckScore));
  g.broken = brokenInGame;
  g.launched = launchedInGame;
  g.ended = how;
  g.gameSeconds = Time::GameTimePrecise() - gameStartTime;
  g.realSeconds = Time::RealtimeSinceStartup() - gameStartReal;
  Debug::Log("PLAY: GAME " + std::to_string(gameRecords.size()) + " ENDED (" + how + ") AT BLOCK " +
             std::to_string(g.blocks) + " WITH " + std::to_string(g.score) + " POINTS IN " +
             std::to_string(g.turns) + " TURNS");
}

void PlaySession::BeginTurn() {
  // Must come before ResetStats: EndTurn reads the same counters, and a turn cut short would
  // otherwise be recorded as empty.
  if (inTurn) EndTurn("running");
  inTurn = true;
  balls->ResetStats();
  // These two counters run on through the whole session, so their values at the start are kept and
  // EndTurn takes the difference.
  turnStartStep = fixedSteps;
  stuckAtStart = launcher->stuckRemovals;
  TurnRecord t;
  t.timeMode = WS::crrentMode;
  t.classic = WS::classicMode;
  t.block = WS::currentBlock;
  t.gravity = balls->gravityPower > 0;
  t.startSeconds = Time::RealtimeSinceStartup();
  // A negative `ms` means no plan is waiting, so a turn that the bot did not aim carries no
  // predictions.
  if (pendingAim.ms >= 0 && aimBot) {
    t.aimMs = pendingAim.ms;
    t.predictedBroken = pendingAim.broken;
    t.predictedNearLeft = pendingAim.nearLeft;
    t.parts = static_cast<int>(pendingAim.parts.size());
  }
  // The plan is used up here; left in place, it would be credited to the next turn as well.
  pendingAim = {};
  pendingAim.ms = -1;
  // A report needs every turn; without one the latest are enough (what tests and benchmarks read),
  // so a long session's memory stays flat.
  if (reportPath.empty() && turns.size() >= keptTurnsWithoutReport) turns.erase(turns.begin());
  turns.push_back(t);
  if (InGame()) ++gameRecords.back().turns;
}

// Copies the ball counters into the newest turn record and adds them to the game's totals. Fixed
// steps and stuck removals are differences: 12 removals now and 9 at the start give 3.
void PlaySession::EndTurn(const char* how) {
  inTurn = false;
  if (turns.empty()) return;
  TurnRecord& t = turns.back();
  const NewBulletsController::Counters& c = balls->Stats();
  t.launched = c.launched;
  t.contacts = c.contacts;
  t.broken = c.bricksBroken;
  t.score = c.scoreGained;
  t.wedgedSteps = c.wedgedSteps;
  t.ballSteps = c.steps;
  t.caught = c.caught;
  t.maxDistance = c.maxDistance;
  t.stuckRemovals = launcher->stuckRemovals - stuckAtStart;
  t.fixedSteps = fixedSteps - turnStartStep;
  t.ended = how;
  brokenInGame += t.broken;
  launchedInGame += t.launched;
}

// Builds the whole report anew from the records on each call, so calling it twice is harmless.
// Having no path counts as success, because no report was asked for.
bool PlaySession::WriteReport() const {
  if (reportPath.empty()) return true;
  using nlohmann::ordered_json;
  ordered_json out;
  ordered_json list = ordered_json::array();
  long long launched = 0, contacts = 0, broken = 0, score = 0, wedged = 0, steps = 0, ballSteps = 0, caught = 0;
  int stuck = 0;
  float farthest = 0;
  double aimSum = 0, aimMax = 0;
  int aimCount = 0;
  for (const TurnRecord& t : turns) {
    // Times are rounded to hundredths and distances to thousandths: 12.3456 becomes 1234.56, then
    // 1235, then 12.35. A turn without an ending is reported as "running".
    list.push_back({{"mode", t.timeMode ? "time" : "hits"}, {"classic", t.classic}, {"block", t.block},
                    {"start", std::round(t.startSeconds * 100) / 100}, {"gravity", t.gravity},
                    {"balls", t.launched}, {"contacts", t.contacts}, {"broken", t.broken}, {"score", t.score},
                    {"wedgedSteps", t.wedgedSteps}, {"ballSteps", t.ballSteps}, {"caught", t.caught},
                    {"stuckRemovals", t.stuckRemovals},
                    {"maxDistance", std::round(t.maxDistance * 1000) / 1000}, {"fixedSteps", t.fixedSteps},
                    {"ended", t.ended.empty() ? "running" : t.ended}});
    // The aim fields appear only for turns that had a plan, and only those enter the mean and the
    // maximum.
    if (t.aimMs >= 0) {
      list.back()["aimMs"] = std::round(t.aimMs * 100) / 100;
      list.back()["predictedBroken"] = t.predictedBroken;
      list.back()["predictedNearLeft"] = t.predictedNearLeft;
      list.back()["parts"] = t.parts;
      aimSum += t.aimMs;
      aimMax = std::max(aimMax, t.aimMs);
      ++aimCount;
    }
    launched += t.launched;
    contacts += t.contacts;
    broken += t.broken;
    score += t.score;
    wedged += t.wedgedSteps;
    ballSteps += t.ballSteps;
    caught += t.caught;
    steps += t.fixedSteps;
    stuck += t.stuckRemovals;
    farthest = std::max(farthest, t.maxDistance);
  }
  ordered_json gameList = ordered_json::array();
  for (const GameRecord& g : gameRecords) {
    // ballsPerTurn is rounded to hundredths, so 250 balls in 7 turns give 35.71; a game without
    // turns gets 0 instead of a division by zero.
    gameList.push_back({{"bot", g.bot}, {"mode", g.timeMode ? "time" : "hits"},
                        {"variant", g.classic ? "classic" : "block"},
                        {"startBlock", g.startBlock}, {"blocks", g.blocks}, {"score", g.score},
                        {"turns", g.turns}, {"broken", g.broken}, {"balls", g.launched},
                        {"ballsPerTurn", g.turns > 0 ? std::round(100.0 * static_cast<double>(g.launched) / g.turns) / 100 : 0.0},
                        {"endBlock", g.blocks}, {"endTurn", g.turns},
                        {"ended", g.ended.empty() ? "running" : g.ended},
                        {"topThree", {g.topThree[0], g.topThree[1], g.topThree[2]}},
                        {"gameSeconds", std::round(g.gameSeconds * 100) / 100},
                        {"realSeconds", std::round(g.realSeconds * 100) / 100}});
  }
  out["scenes"] = PlayRecord::scenes;
  out["panels"] = PlayRecord::panels;
  out["options"] = optionsLog;
  // Start may have returned before taking the snapshot; an empty text does not parse as JSON, so
  // an empty object takes its place.
  out["statisticsAtStart"] = ordered_json::parse(statisticsAtStart.empty() ? "{}" : statisticsAtStart);
  out["statistics"] = Statistics();
  out["games"] = gameList;
  out["turns"] = list;
  // A section with the same name as a key set above replaces it; the summary is written afterwards
  // and so wins over a section of that name.
  for (auto it = PlayRecord::sections.begin(); it != PlayRecord::sections.end(); ++it) out[it.key()] = it.value();
  out["summary"] = {{"games", gameRecords.size()}, {"turns", turns.size()}, {"balls", launched},
                    {"contacts", contacts}, {"broken", broken}, {"score", score}, {"wedgedSteps", wedged},
                    {"ballSteps", ballSteps}, {"caught", caught}, {"stuckRemovals", stuck},
                    {"maxDistance", std::round(farthest * 1000) / 1000}, {"fixedSteps", steps},
                    {"bot", aimBot ? "aim" : "auto"}};
  // Left out when no turn was aimed, which also keeps the mean from dividing by zero.
  if (aimCount > 0) {
    out["summary"]["aimMs"] = {{"choices", aimCount}, {"mean", std::round(aimSum / aimCount * 100) / 100},
                               {"max", std::round(aimMax * 100) / 100}};
  }
  const std::string text = out.dump(1) + "\n";
  if (!Files::WriteAtomic(reportPath, std::string_view(text))) {
    Debug::LogError("PLAY: THE REPORT COULD NOT BE WRITTEN TO " + reportPath);
    return false;
  }
  return true;
}

// Covers runs that end without reaching the game limit; a failed write is logged by WriteReport
// itself.
void PlaySession::OnDestroy() { WriteReport(); }

}  // namespace inward
