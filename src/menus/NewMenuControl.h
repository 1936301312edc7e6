#pragma once
// NewMenuControl: the menu controller of the game scene (slot 1). It holds the two mode panels side
// by side on one sliding strip (`anim`, a two-keyframe transform animator: keyframe 0 shows the
// Time panel, 1 the Hits panel) and switches between them by a horizontal swipe: the absolute
// horizontal pointer travel of one press ("Mouse X") beyond `maxDistance` hides the panels'
// buttons, plays the menu sound, slides the strip and selects the other mode; the same press never
// switches twice. The Left and Right keys (and the page arrows) do the same, one press one switch.
// At creation the buttons are hidden, the strip slides in once and the mode is Time; when a slide
// ends the buttons show again (refreshing both panels) and the keyframe pointer moves on.
//
// It also holds the ball upgrade: the table of scores each successive upgrade step needs
// (`bulletsIncrement`, authored in assets/menus/ball_upgrade.json) and the arithmetic that turns
// the score gathered over all games into upgrade progress, which game over (MenuControlRole) and
// the options use.
//
//   nmc->UpdateScoreForUpgrading(finalScore);          // snapshot of both modes' totals
//   Vector3Int t = nmc->ReceiveUpgradeValue(shown);    // t.x of t.y toward step t.z
#include <string>
#include <vector>

#include "game/IntVectors.h"
#include "game/MenuControlRole.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace inward {

class AnitransformLight_v003;
class Camera;
class NewModeComp;
class UiImage;

// The menu's authored values (assets/menus/menu.json).
struct MenuContent {
  float maxDistance = 10;          // "Mouse X" travel of one press that switches the mode
  float slideDuration = 0.45f;     // seconds of game time per slide
  int easeType = 7;                // CurrentEase of the slide
  // The strip's place showing Time, Hits (canvas units); the Hits panel sits on the strip as far
  // to the right of the Time panel as keyframe 1 lies to the left of keyframe 0.
  Vector3 keyframes[2] = {{0, 0, 0}, {-1080, 0, 0}};
  Vector3 introFrom{1080, 0, 0};   // where the strip starts its slide in at creation
  std::string timeDescription = "Balls bounce while the turn's timer runs. Keep the bricks off the red ring.";
  std::string hitsDescription = "Each ball breaks after a few hits, walls too. Keep the bricks off the red ring.";
  bool valid = true;  // false: the file could not be used and these are the defaults

  // `path` empty: assets/menus/menu.json. A file that cannot be used is logged and gives the
  // defaults above (valid false).
  static MenuContent Load(const std::string& path = {});
};

class NewMenuControl : public Component, public MenuControlRole {
public:
  Ref<Camera> cam;  // not used by the menu's logic
  float distance = 0;
  float maxDistance = 10;
  Ref<AnitransformLight_v003> anim;
  Ref<NewModeComp> modeTime, modeHits;
  std::vector<int> bulletsIncrement;  // the score each upgrade step needs, in order
  bool testing = false;               // the reported step is raised by 15
  int storedTimeScore = 0;
  int storedHitsScore = 0;
  bool locked = false;  // a switch already fired during this press
  // The page dots (Time's, Hits'): lit in their mode's colour as the strip passes.
  Ref<UiImage> pageDots[2];
  Color dotLit[2] = {Color::White(), Color::White()};
  Color dotDim{1, 1, 1, 0.25f};
  // The page arrows' glyphs (towards Time, towards Hits): lit while there is a panel that way.
  Ref<UiImage> pageArrows[2];
  Color arrowLit = Color::White();

  // Start, levels and scores buttons and the description of both panels shown or hidden, then
  // both panels refreshed.
  void Show(bool value);
  // The end of a slide: the buttons again, and the keyframe pointer one on.
  void FinishMenuMovement();
  // A switch as the swipe makes it: buttons hidden, sound 3 of channel 3, the slide, the mode from
  // the keyframe pointer. Nothing while a slide plays (the strip is already on its way).
  void SwitchMode();
  // The page arrows and the keys: a switch when the other panel lies that way.
  void SwitchTowards(bool towardsHits);
  bool Sliding() const;
  // The panel at rest on screen: true Time. Meaningful when not sliding.
  bool ShowingTime() const;

  // storedTimeScore = the Time total; storedHitsScore = the Hits total - inputScore. The game just
  // ended is in its own mode's total, so one of the two snapshots holds it and the other does not;
  // taking it off either leaves the score before this game, which the count-up adds back.
  void UpdateScoreForUpgrading(int inputScore) override;
  // total = inputScore + the snapshots - "red_uce"; walks the table while the remaining score
  // covers each step: (x, y, z) = (score gathered toward step z, its requirement, z). z never
  // passes the last index; an empty table gives (total, 0, 0).
  Vector3Int ReceiveUpgradeValue(int inputScore) override;
  // Sum of bulletsIncrement[0..power]; 0 below 0 (and the whole table past its end).
  int PowerUpValue(int power) override;

  // The table of `path` (assets/menus/ball_upgrade.json when empty): {"bulletsIncrement": [...]},
  // positive steps, at most 100. A file that cannot be used is logged and gives an empty table.
  static std::vector<int> LoadUpgradeTable(const std::string& path = {});

protected:
  void Start() override;
  void OnEnable() override;
  void Update() override;

private:
  void Swipe();
  void Keys();
  void LightDots();
  // Back from a game (or the high scores) the menu shows, at rest, the panel of the mode in play.
  void SettleOnCurrentMode();
  bool started = false;
};

}  // namespace inward
