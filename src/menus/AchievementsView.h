#pragma once
// AchievementsView: the in-game list of the game's achievements, each locked or unlocked (an
// incremental one with its progress, "3/10"), opened by the options' achievements button. The list
// is authored (assets/menus/achievements.json); what the player has comes from `progress`, which
// reads what the game services were told in this run until the signed-in profile fills it.
//
//   {"achievements": [{"id": "achievement_time_10_games", "title": "Ten Time games",
//                      "description": "End 10 Time games with 100 points or more", "steps": 10}, ...]}
// `steps` 0 (or absent): unlocked at once; n: an incremental achievement of n steps.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace inward {

class Button;
class UiText;

struct AchievementEntry {
  std::string id;
  std::string title;
  std::string description;
  int steps = 0;
  bool operator==(const AchievementEntry&) const = default;
};

class AchievementsView : public Component {
public:
  static constexpr int maxEntries = 32;

  std::vector<AchievementEntry> entries;
  // One row per entry, in order: the title (with the description under it) and the state.
  std::vector<Ref<UiText>> titles, states;
  Ref<GameObject> panel;      // shown by Show, hidden by Hide
  Ref<Button> closeButton;    // bound to Hide at Start
  Color lockedColor{0.58f, 0.62f, 0.7f, 1}, unlockedColor{0.35f, 0.85f, 0.45f, 1};
  // Steps gathered toward an entry (an unlocked one counts as complete); the run's reports by default.
  std::function<int(const AchievementEntry&)> progress;

  void Show();
  void Hide();
  // Rewrites every row from `progress`.
  void Refresh();
  // "UNLOCKED", "LOCKED" or "3/10".
  std::string StateOf(const AchievementEntry& e) const;
  bool IsUnlocked(const AchievementEntry& e) const;

  // What GameServices was told in this engine's life: an unlock counts as complete, increments add.
  static int ReportedSteps(const AchievementEntry& e);
  // The list at `path` (the shipped one when empty); a file that cannot be used is logged
  // ("ACHIEVEMENTS LIST: path: reason") and gives an empty list.
  static std::vector<AchievementEntry> LoadList(const std::string& path = {});

protected:
  void Start() override;
};

}  // namespace inward
