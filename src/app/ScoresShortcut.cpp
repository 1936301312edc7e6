/*
 * Presses the scores button of one mode's panel by itself, then records what the high-scores panel
 * shows and when. Add finds the button and panel and opens the "highScores" section of the play
 * record; Start launches Run, which waits for sign-in and for the button before pressing it. From
 * then on LateUpdate reads the panel's texts each frame and passes them to Note, which keeps only
 * changes, timed from the press. StoreUploadOption stands apart from this flow and turns on the
 * stored upload option of one mode.
 */
#include "app/ScoresShortcut.h"

#include <cmath>
#include <thread>

#include "app/PlaySession.h"
#include "app/scenes/GameSceneBuilder.h"
#if __has_include("game/SignInRole.h")
#include "game/SignInRole.h"
#endif
#include "menus/HighScoresPanel.h"
#include "menus/NewModeComp.h"
#include "platform/core/Engine.h"
#include "platform/core/GameTime.h"
#include "platform/core/Scene.h"
#include "platform/io/Debug.h"
#include "platform/net/HttpClient.h"
#include "platform/services/GameServices.h"
#include "state/Saving_StoringFile.h"

namespace inward {

void ScoresShortcut::StoreUploadOption(bool timeMode) {
  auto fresh = std::make_shared<Storing_File>();
  fresh->part.int_value = 0;
  fresh->part.bool_value = false;
  // The options' own keys: the panel's button would toggle the same record.
  Storing_FilePtr stored = Saving_StoringFile::GenerateAndLoad(fresh, timeMode ? "upScoreTime" : "upScoreHits");
  if (!stored) {
    Debug::LogError("SCORES: THE UPLOAD OPTION COULD NOT BE STORED");
    return;
  }
  // Sets the flag outright instead of toggling it, so repeating the call leaves the option on.
  stored->part.bool_value = true;
  Saving_StoringFile::Saving(stored);
}

ScoresShortcut* ScoresShortcut::Add(Scene& scene, const GameScene& game, bool timeMode) {
  auto* s = scene.CreateObject("ScoresShortcut")->AddComponent<ScoresShortcut>();
  s->timeMode = timeMode;
  NewModeComp* mode = timeMode ? game.timePanel : game.hitsPanel;
  if (mode) s->scoresButton = mode->scoresButton;
  s->panel = game.highScores;
  // Starts as an empty array, so a run that shows nothing still has the section and Note can
  // append to it. A second Add would drop the rows gathered so far.
  PlayRecord::sections["highScores"] = nlohmann::ordered_json::array();
  return s;
}

void ScoresShortcut::Start() { StartRoutine(Run()); }

Routine ScoresShortcut::Run() {
  bool signIn = false;
#if __has_include("game/SignInRole.h")
  signIn = Engine::Current().FindObjectOfType<SignInRole>(true) != nullptr;
#endif
  // Without a SignInRole object there is no wait. With one, the wait ends at sign-in or after
  // signInWait of game time, and the press follows either way.
  if (signIn) {
    const double start = Time::GameTimePrecise();
    co_await WaitUntil([this, start] {
      return GameServices::Current().LocalPlayer().signedIn || Time::GameTimePrecise() - start >= signInWait;
    });
  }
  // The menu's buttons show once its panels have slid in.
  co_await WaitUntil([this] {
    // A missing button ends the wait too; otherwise the routine would never reach the error below.
    Button* b = scoresButton.Get();
    return !b || b->gameObject->ActiveInHierarchy();
  });
  Button* b = scoresButton.Get();
  if (!b || !b->Click()) {
    Debug::LogError(std::string("SCORES: THE ") + (timeMode ? "TIME" : "HITS") + " PANEL'S SCORES BUTTON DID NOT TAKE THE PRESS");
    co_return;
  }
  // LateUpdate records nothing until this is set, and Note measures both of its times from the two
  // clocks read here.
  pressed = true;
  pressedAt = Time::GameTimePrecise();
  pressedReal = std::chrono::steady_clock::now();
  Debug::Log(std::string("SCORES: THE ") + (timeMode ? "TIME" : "HITS") + " PANEL'S SCORES BUTTON PRESSED (" +
             (GameServices::Current().LocalPlayer().signedIn ? "signed in" : "not signed in") + ")");
}

void ScoresShortcut::LateUpdate() {
  HighScoresPanel* p = panel.Get();
  if (!pressed || !p || !p->gameObject->ActiveInHierarchy()) return;
  // A headless clock races ahead of the network: while a request is in flight the run goes at real
  // time, so the answer meets the game time it would meet in a window (and a short --seconds run
  // does not end before it).
  Engine& engine = Engine::Current();
  if (engine.options.headless && HttpClient::Current().InFlight() > 0) {
    std::this_thread::sleep_for(std::chrono::duration<double>(engine.options.headlessFrameDelta));
  }
  if (p->loading) Note("status", p->loading->text);
  if (p->myScores) Note("title", p->myScores->gameObject->ActiveInHierarchy() ? p->myScores->text : std::string());
  // An absent or hidden row reads as empty, as does one with both texts blank; "ANN" and "40" give
  // "ANN | 40".
  const auto row = [](const Ref<InputTwoText>& r) {
    InputTwoText* t = r.Get();
    if (!t || !t->gameObject->ActiveInHierarchy()) return std::string();
    const std::string a = t->textA ? t->textA->text : std::string();
    const std::string b = t->textB ? t->textB->text : std::string();
    return a.empty() && b.empty() ? std::string() : a + " | " + b;
  };
  for (std::size_t k = 0; k < p->home.size(); ++k) Note("home" + std::to_string(k), row(p->home[k]));
  for (std::size_t i = 0; i < p->online.size(); ++i) Note("online" + std::to_string(i), row(p->online[i]));
}

void ScoresShortcut::Note(const std::string& what, const std::string& text) {
  auto it = shown.find(what);
  // A first empty text is skipped, but a later one counts as a change: "", "Loading", "Loading",
  // "" adds two rows, "Loading" and "".
  if (it == shown.end() ? text.empty() : it->second == text) return;
  shown[what] = text;
  const double game = Time::GameTimePrecise() - pressedAt;
  const double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - pressedReal).count();
  // Times are rounded to milliseconds, 1.23456 to 1.235, and the text is kept whole; only the log
  // line gets an excerpt.
  PlayRecord::sections["highScores"].push_back({{"what", what},
                                                {"text", text},
                                                {"gameSeconds", std::round(game * 1000) / 1000},
                                                {"realSeconds", std::round(real * 1000) / 1000}});
  Debug::Log("SCORES: " + what + " \"" + HighScoresPanel::Excerpt(text, 120) + "\" AT " + std::to_string(game) + " S");
}

}  // namespace inward
