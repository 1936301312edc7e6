#pragma once
// AchievementsView: the game services' achievements view: the list of the game's achievements,
// each locked, in progress ("3/10", with a bar) or unlocked with its date ("2 JAN 2027"), opened by
// the options' achievements button. The list is authored (assets/menus/achievements.json) and
// names each entry as the game's table does; what the player has comes from `progress`, by default
// the signed-in local profile (LocalGameServices) under the entry's id (PlayGames::Id). Signed
// out, every entry reads locked and the player line says so.
//
//   {"achievements": [{"id": "achievement_time_10_games", "title": "Ten Time games",
//                      "description": "End 10 Time games with 100 points or more", "steps": 10}, ...]}
// `steps` 0 (or absent): unlocked at once; n: an incremental achievement of n steps. The same
// steps are the totals the game services count to (GooglePlayGamesInitialize::Configuration).
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"
#include "platform/services/LocalGameServices.h"

namespace inward {

class Button;
class UiImage;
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

  using State = LocalGameServices::AchievementState;

  std::vector<AchievementEntry> entries;
  // One row per entry, in order: the title (with the description under it), the state, and for an
  // incremental entry a bar filled by its progress (null for the others); the bar's parent (its
  // track) shows only while the entry is under way.
  std::vector<Ref<UiText>> titles, states;
  std::vector<Ref<UiImage>> bars;
  // The player's name and the count unlocked, or "NOT SIGNED IN"; shown without rich text.
  Ref<UiText> playerLine;
  Ref<GameObject> panel;      // shown by Show, hidden by Hide
  Ref<Button> closeButton;    // bound to Hide at Start
  Color textColor{0.93f, 0.94f, 0.95f, 1}, lockedColor{0.58f, 0.62f, 0.7f, 1}, unlockedColor{0.35f, 0.85f, 0.45f, 1};
  // What the player has of an entry; the signed-in profile by default.
  std::function<State(const AchievementEntry&)> progress;

  void Show();
  void Hide();
  // Rewrites every row and the player line.
  void Refresh();
  // "UNLOCKED", "LOCKED" or "3/10".
  std::string StateOf(const AchievementEntry& e) const;
  bool IsUnlocked(const AchievementEntry& e) const;
  // The unlock date as the list shows it ("2 JAN 2027"); empty while locked or for a date it cannot read.
  std::string DateOf(const AchievementEntry& e) const;

  // The signed-in profile's state of an entry.
  static State ProfileState(const AchievementEntry& e);
  // "2027-01-02T23:03:17Z" -> "2 JAN 2027" (the UTC day); empty when it is not such a date.
  static std::string DateText(const std::string& iso);
  // The list at `path` (the shipped one when empty); a file that cannot be used is logged
  // ("ACHIEVEMENTS LIST: path: reason") and gives an empty list.
  static std::vector<AchievementEntry> LoadList(const std::string& path = {});

protected:
  void Start() override;
};

}  // namespace inward
