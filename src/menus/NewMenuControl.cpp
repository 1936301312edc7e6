/*
 * Runs a two-panel mode menu on one sliding strip, turns score totals into upgrade steps, and
 * reads the JSON files for both. Swipes and keys end in SwitchMode, which hides the buttons,
 * starts the animator and sets the mode shared through WS; the animator's end callback shows the
 * buttons and advances the keyframe pointer. That pointer names the next slide's target, so at
 * rest it is the opposite of the panel on screen. UpdateScoreForUpgrading has to run before
 * ReceiveUpgradeValue, which adds the totals it stored.
 */
#include "menus/NewMenuControl.h"

#include <cstdint>
#include <optional>

#include <algorithm>
#include <cmath>

#include "flow/Corners.h"
#include "game/REF.h"
#include "menus/NewModeComp.h"
#include "platform/core/GameObject.h"
#include "platform/io/BoundedJson.h"
#include "platform/io/Debug.h"
#include "platform/io/Files.h"
#include "platform/io/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Input.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "state/Mzc.h"
#include "state/Saving_StoringFile.h"
#include "state/WS.h"
#include "toolkit/ChannelMixer.h"
#include "toolkit/SteppedAnimators.h"

namespace inward {

namespace {

// The score withheld from the upgrade ("red_uce"): the HUD's record when the scene loaded it, else
// the store's.
int Withheld() {
  Storing_FilePtr r = Corners::scoreReduceTotal;
  if (!r) r = Saving_StoringFile::ReturnValueInStored("red_uce");
  return r ? r->part.int_value : 0;
}

// Saturates at the int limits instead of wrapping: 3000000000 becomes 2147483647.
int Clamp32(std::int64_t v) {
  return static_cast<int>(v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : v);
}

void ShowPanel(NewModeComp* panel, bool value) {
  if (!panel) return;
  for (Button* b : {panel->startButton.Get(), panel->levelsButton.Get(), panel->scoresButton.Get()}) {
    if (b) b->gameObject->SetActive(value);
  }
  // Only the description is switched; the other info texts keep the state they had.
  if (panel->info[0]) panel->info[0]->gameObject->SetActive(value);
}

}  // namespace

void NewMenuControl::Start() {
  // Time before the panels' first refresh: the refresh bounds and stores the shared starting block
  // by the selected mode's furthest block, and the world state's default (Hits) would cut a Time
  // choice down at every start.
  WS::crrentMode = true;
  Show(false);
  if (AnitransformLight_v003* a = anim.Get()) {
    a->forever = false;
    // Set before playStart, so that the first slide in also ends in FinishMenuMovement. The
    // callback holds a bare `this`, so this component has to outlive the animator's slides.
    a->runAtEnd = [this] { FinishMenuMovement(); };
    a->playStart = true;
  }
  started = true;
  LightDots();
}

void NewMenuControl::OnEnable() {
  // An enable that comes before Start has run settles nothing, which leaves the slide in to Start.
  if (started) SettleOnCurrentMode();
}

void NewMenuControl::SettleOnCurrentMode() {
  // A slide cut short by the menu hiding never reached its end; and a game started without the
  // menu (or in the other mode) leaves the strip on a panel that is not the mode in play, whose
  // starting block would be bounded by the wrong mode.
  AnitransformLight_v003* a = anim.Get();
  if (!a || a->animations.size() < 2) {
    Show(true);
    return;
  }
  a->StopAllRoutines();
  // Sliding reads both flags; either one left true would block every later switch.
  a->locked = false;
  a->playStart = false;
  const int shown = WS::crrentMode ? 0 : 1;
  const Vector3 at = a->animations[static_cast<size_t>(shown)].position.value;
  a->transform->SetLocalPosition(at);
  // With Time in play shown is 0, so the pointer becomes 1 and ShowingTime answers true.
  a->currentAnimation = 1 - shown;  // the next slide goes to the other panel
  a->nextValue = shown;
  locked = true;  // a press held through the return does not switch
  Show(true);
  LightDots();
}

void NewMenuControl::Update() {
  // A swipe that switches raises playStart, so a key pressed in the same frame finds Sliding true
  // and does nothing.
  Swipe();
  Keys();
  LightDots();
}

void NewMenuControl::Swipe() {
  if (Input::GetMouseButtonDown(0)) {
    locked = false;
    distance = 0;
  }
  if (!Input::GetMouseButton(0) || locked) return;
  // Travel adds up in both directions: 6 to the right and 5 back make 11, past a maxDistance of
  // 10.
  distance += std::fabs(Input::GetAxis("Mouse X"));
  if (distance > maxDistance) {
    SwitchMode();
    // Locks even when SwitchMode refused because of a running slide, so the player has to press
    // again.
    locked = true;
  }
}

void NewMenuControl::Keys() {
  if (Input::GetKeyDown(KeyCode::LeftArrow)) SwitchTowards(false);
  if (Input::GetKeyDown(KeyCode::RightArrow)) SwitchTowards(true);
}

bool NewMenuControl::Sliding() const {
  const AnitransformLight_v003* a = anim.Get();
  // SwitchMode raises playStart itself, so a second request is refused even before the animator
  // has reacted.
  return a && (a->playStart || a->locked);
}

bool NewMenuControl::ShowingTime() const {
  // After a slide the pointer has moved on to the keyframe of the next slide.
  const AnitransformLight_v003* a = anim.Get();
  return !a || a->currentAnimation != 0;
}

void NewMenuControl::SwitchTowards(bool towardsHits) {
  // Each direction needs the other panel on screen: Left does nothing while Time is shown.
  if (Sliding() || ShowingTime() != towardsHits) return;
  SwitchMode();
}

void NewMenuControl::SwitchMode() {
  AnitransformLight_v003* a = anim.Get();
  if (!a || Sliding()) return;
  // This refresh still bounds the starting block by the old mode; the new mode's bound is applied
  // when FinishMenuMovement shows the panels again.
  Show(false);
  if (REF* r = REF::Find()) {
    if (auto* mixer = r->Target<ChannelMixer>(REF::channelMixer)) {
      if (ChannelController* c = mixer->Channel(3)) c->PlaySound(3);
    }
  }
  a->playStart = true;
  // The pointer still names the target of the slide just requested, 0 for Time and 1 for Hits, so
  // it is read before the end callback moves it on.
  WS::crrentMode = a->currentAnimation == 0;
}

void NewMenuControl::FinishMenuMovement() {
  Show(true);
  // Until the pointer moves on it names the panel just reached, and ShowingTime would give the
  // opposite answer.
  if (AnitransformLight_v003* a = anim.Get()) a->ChangeAnimation(true);
}

void NewMenuControl::Show(bool value) {
  ShowPanel(modeTime.Get(), value);
  ShowPanel(modeHits.Get(), value);
  if (NewModeComp* p = modeTime.Get()) p->MenuRefresh();
  if (NewModeComp* p = modeHits.Get()) p->MenuRefresh();
}

void NewMenuControl::LightDots() {
  const AnitransformLight_v003* a = anim.Get();
  if (!a || a->animations.size() < 2) return;
  const float from = a->animations[0].position.value.x, to = a->animations[1].position.value.x;
  // How far the strip has come from Time (0) to Hits (1): with keyframes at 0 and -1080, a strip
  // at -270 gives 0.25. Starting from 1080 it clamps to 0, so Time's dot is lit during the slide
  // in. Equal places give 0 instead of a division by zero.
  const float f = to == from ? 0.f : Mathf::Clamp01((a->transform->LocalPosition().x - from) / (to - from));
  if (UiImage* d = pageDots[0].Get()) d->color = Color::Lerp(dotLit[0], dotDim, f);
  if (UiImage* d = pageDots[1].Get()) d->color = Color::Lerp(dotDim, dotLit[1], f);
  if (UiImage* g = pageArrows[0].Get()) g->color = Color::Lerp(dotDim, arrowLit, f);
  if (UiImage* g = pageArrows[1].Get()) g->color = Color::Lerp(arrowLit, dotDim, f);
}

void NewMenuControl::UpdateScoreForUpgrading(int inputScore) {
  storedTimeScore = Mzc::ToInt(Mzc::ReceiveInt(WS::totalScoreModeTime));
  // May go negative after a Time game: a Hits total of 50 and an inputScore of 200 store -150,
  // which the Time total, already holding the 200, makes up for in the later sum.
  storedHitsScore = Clamp32(static_cast<std::int64_t>(Mzc::ToInt(Mzc::ReceiveInt(WS::totalScoreModeHits))) - inputScore);
}

Vector3Int NewMenuControl::ReceiveUpgradeValue(int inputScore) {
  // 64-bit sums: totals near the int range must not wrap into a negative level.
  const std::int64_t total = static_cast<std::int64_t>(inputScore) + storedTimeScore + storedHitsScore - Withheld();
  std::int64_t remaining = total;
  Vector3Int out{Clamp32(total), 0, 0};
  // With steps 100, 200, 300 a total of 250 passes the first step and stops at (150, 200, 1). A
  // total of 700 runs out of steps and gives (400, 300, 2), so x can exceed y on the last step.
  for (std::size_t k = 0; k < bulletsIncrement.size(); ++k) {
    out.y = bulletsIncrement[k];
    out.z = static_cast<int>(k);
    out.x = Clamp32(remaining);
    // A score that exactly meets a step passes it: 100 against the steps 100, 200 gives (0, 200,
    // 1).
    if (remaining - out.y < 0) break;
    remaining -= out.y;
  }
  if (testing) out.z += 15;
  return out;
}

int NewMenuControl::PowerUpValue(int power) {
  if (power < 0) return 0;
  // A table of 100 steps of 100000000 sums to 10000000000, past the int range, hence the wide sum
  // and the clamp.
  std::int64_t sum = 0;
  for (std::size_t k = 0; k < bulletsIncrement.size() && static_cast<int>(k) <= power; ++k) sum += bulletsIncrement[k];
  return Clamp32(sum);
}

std::vector<int> NewMenuControl::LoadUpgradeTable(const std::string& path) {
  const std::string file = path.empty() ? AssetsFolder() + "/menus/ball_upgrade.json" : path;
  auto refuse = [&](const std::string& why) {
    Debug::LogError("UPGRADE TABLE: " + file + ": " + why + "; NO BALL UPGRADES");
    return std::vector<int>{};
  };
  std::string error;
  const std::optional<std::string> text = Files::ReadText(file, 64 * 1024, &error);
  if (!text) return refuse(error.empty() ? "cannot be read" : error);
  const std::optional<nlohmann::json> j = ParseBoundedJson(*text, 64 * 1024, 4, &error);
  if (!j || !j->is_object()) return refuse(j ? "not an object" : error);
  const auto steps = j->find("bulletsIncrement");
  // An empty list is accepted and gives an empty table without a log line.
  if (steps == j->end() || !steps->is_array() || steps->size() > 100) return refuse("no \"bulletsIncrement\" list of at most 100 steps");
  std::vector<int> out;
  for (const nlohmann::json& s : *steps) {
    if (!s.is_number_integer() || s.get<std::int64_t>() <= 0 || s.get<std::int64_t>() > 100000000) {
      return refuse("a step is not a whole number from 1 to 100000000");
    }
    out.push_back(s.get<int>());
  }
  return out;
}

MenuContent MenuContent::Load(const std::string& path) {
  const std::string file = path.empty() ? AssetsFolder() + "/menus/menu.json" : path;
  MenuContent out;
  auto refuse = [&](const std::string& why) {
    Debug::LogError("MENU CONTENT: " + file + ": " + why + "; THE MENU USES ITS DEFAULTS");
    // A fresh object, because `out` may already hold some of the file's values when a later key
    // fails.
    MenuContent d;
    d.valid = false;
    return d;
  };
  std::string error;
  const std::optional<std::string> text = Files::ReadText(file, 64 * 1024, &error);
  if (!text) return refuse(error.empty() ? "cannot be read" : error);
  const std::optional<nlohmann::json> j = ParseBoundedJson(*text, 64 * 1024, 5, &error);
  if (!j || !j->is_object()) return refuse(j ? "not an object" : error);
  auto number = [&](const char* key, float lo, float hi, float& into) {
    const auto it = j->find(key);
    if (it == j->end() || !it->is_number()) return false;
    const double v = it->get<double>();
    // Negated so that a NaN, which fails both comparisons, is refused too.
    if (!(v >= lo && v <= hi)) return false;
    into = static_cast<float>(v);
    return true;
  };
  float ease = 0;
  if (!number("maxDistance", 0.1f, 10000, out.maxDistance)) return refuse("\"maxDistance\" is not a number from 0.1 to 10000");
  if (!number("slideDuration", 0.01f, 10, out.slideDuration)) return refuse("\"slideDuration\" is not 0.01 to 10 seconds");
  // number runs first and fills ease; 7.5 passes the range and then fails the whole-number test.
  if (!number("easeType", 0, 30, ease) || ease != std::floor(ease)) return refuse("\"easeType\" is not a whole number 0 to 30");
  out.easeType = static_cast<int>(ease);
  auto point = [&](const nlohmann::json& v, Vector3& into) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return false;
    const double x = v[0].get<double>(), y = v[1].get<double>();
    if (!(std::fabs(x) <= 10000 && std::fabs(y) <= 10000)) return false;
    into = {static_cast<float>(x), static_cast<float>(y), 0};
    return true;
  };
  const auto keys = j->find("keyframes");
  // The size test comes before the indexing and stops the chain, so a short list is never read
  // past its end.
  if (keys == j->end() || !keys->is_array() || keys->size() != 2 || !point((*keys)[0], out.keyframes[0]) ||
      !point((*keys)[1], out.keyframes[1]))
    return refuse("\"keyframes\" is not two [x, y] places");
  // Only the horizontal distance counts, so two places that differ in y alone are refused.
  if (std::fabs(out.keyframes[0].x - out.keyframes[1].x) < 100)
    return refuse("the two keyframes are less than 100 units apart: the panels would overlap");
  const auto intro = j->find("introFrom");
  if (intro == j->end() || !point(*intro, out.introFrom)) return refuse("\"introFrom\" is not an [x, y] place");
  auto words = [&](const char* key, std::string& into) {
    const auto it = j->find(key);
    // The size is in bytes, so a letter outside ASCII uses up more than one of the 400.
    if (it == j->end() || !it->is_string() || it->get<std::string>().size() > 400) return false;
    into = it->get<std::string>();
    return true;
  };
  if (!words("timeDescription", out.timeDescription) || !words("hitsDescription", out.hitsDescription))
    return refuse("a mode description is not a text of at most 400 bytes");
  return out;
}

}  // namespace inward
