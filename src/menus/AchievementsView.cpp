/*
 * Shows each achievement's title and state in a panel, and reads the list of achievements from
 * JSON. Show refreshes the labels and then opens the panel; the state comes from the `progress`
 * callback when one is set, otherwise from the calls reported to the game services. LoadList is
 * all or nothing: one bad entry gives an empty list and a log line.
 */
#include "menus/AchievementsView.h"

#include <algorithm>
#include <optional>

#include "platform/io/BoundedJson.h"
#include "platform/io/Debug.h"
#include "platform/io/Files.h"
#include "platform/io/Settings.h"
#include "platform/services/GameServices.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiText.h"

namespace inward {

namespace {
// Far above the 100000 steps LoadList allows, so a direct unlock meets any loaded target, and
// still within int.
constexpr int completeSteps = 1 << 30;
}

void AchievementsView::Start() {
  if (closeButton) closeButton->onClick.AddListener([this] { Hide(); });
}

// Adds up the increments reported for this id, so calls of 3 and 4 steps give 7 and a negative one
// adds nothing. A direct unlock outranks any sum. The total is kept in long long and capped, so
// the conversion to int cannot overflow.
int AchievementsView::ReportedSteps(const AchievementEntry& e) {
  long long steps = 0;
  for (const GameServices::Call& c : GameServices::Current().Reported()) {
    if (c.id != e.id) continue;
    if (c.kind == GameServices::Kind::UnlockAchievement) return completeSteps;
    if (c.kind == GameServices::Kind::IncrementAchievement) steps += std::max(0, c.steps);
  }
  return static_cast<int>(std::min<long long>(steps, completeSteps));
}

bool AchievementsView::IsUnlocked(const AchievementEntry& e) const {
  const int have = progress ? progress(e) : ReportedSteps(e);
  // A target of 0 is treated as 1; otherwise an achievement without steps would be unlocked before
  // anything was reported.
  return have >= std::max(1, e.steps);
}

std::string AchievementsView::StateOf(const AchievementEntry& e) const {
  const int have = progress ? progress(e) : ReportedSteps(e);
  if (have >= std::max(1, e.steps)) return "UNLOCKED";
  // With a target of 50, 12 steps read "12/50", 0 read "LOCKED" and 50 have already returned
  // "UNLOCKED". One-step achievements never show a fraction.
  if (e.steps > 1 && have > 0) return std::to_string(have) + "/" + std::to_string(e.steps);
  return "LOCKED";
}

void AchievementsView::Refresh() {
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const AchievementEntry& e = entries[i];
    const bool unlocked = IsUnlocked(e);
    // Labels belong to entries by index; an entry with no label at its index, or an empty one, is
    // skipped.
    if (i < titles.size() && titles[i]) {
      // The description a step smaller and plain: 36 units, the smallest the game draws.
      titles[i]->text = e.description.empty() ? e.title : "<b>" + e.title + "</b>\n<size=90%>" + e.description + "</size>";
      titles[i]->color = unlocked ? Color{0.93f, 0.94f, 0.95f, 1} : lockedColor;
    }
    if (i < states.size() && states[i]) {
      states[i]->text = StateOf(e);
      states[i]->color = unlocked ? unlockedColor : lockedColor;
    }
  }
}

void AchievementsView::Show() {
  Refresh();
  if (panel) panel->SetActive(true);
}

void AchievementsView::Hide() {
  if (panel) panel->SetActive(false);
}

std::vector<AchievementEntry> AchievementsView::LoadList(const std::string& path) {
  const std::string file = path.empty() ? AssetsFolder() + "/menus/achievements.json" : path;
  auto refuse = [&](const std::string& why) {
    Debug::LogError("ACHIEVEMENTS LIST: " + file + ": " + why);
    return std::vector<AchievementEntry>{};
  };
  std::string error;
  const std::optional<std::string> text = Files::ReadText(file, 64 * 1024, &error);
  if (!text) return refuse(error.empty() ? "cannot be read" : error);
  const std::optional<nlohmann::json> j = ParseBoundedJson(*text, 64 * 1024, 4, &error);
  if (!j || !j->is_object()) return refuse(j ? "not an object" : error);
  const auto list = j->find("achievements");
  if (list == j->end() || !list->is_array() || list->size() > static_cast<std::size_t>(maxEntries)) {
    return refuse("no \"achievements\" list of at most 32 entries");
  }
  std::vector<AchievementEntry> out;
  for (const nlohmann::json& a : *list) {
    // Missing, not text and too long all come back as nullopt, so each caller's message has to
    // cover all three. Lengths are in bytes.
    const auto str = [&](const char* key, std::size_t maxLength) -> std::optional<std::string> {
      const auto it = a.find(key);
      if (it == a.end() || !it->is_string() || it->get<std::string>().size() > maxLength) return std::nullopt;
      return it->get<std::string>();
    };
    if (!a.is_object()) return refuse("an entry is not an object");
    AchievementEntry e;
    const auto id = str("id", 80), title = str("title", 40);
    if (!id || id->empty() || !title || title->empty()) return refuse("an entry has no id or title (1 to 40 characters)");
    e.id = *id;
    e.title = *title;
    // An absent description is allowed and keeps the default, while one that is present but
    // unusable refuses the whole list.
    if (a.contains("description")) {
      const auto d = str("description", 80);
      if (!d) return refuse("\"" + e.id + "\": the description is not text of at most 80 characters");
      e.description = *d;
    }
    if (a.contains("steps")) {
      const nlohmann::json& s = a["steps"];
      // Only JSON integers pass, so 5 is accepted and 5.0 is not. The range is checked as long
      // long, before the value is narrowed to int.
      if (!s.is_number_integer() || s.get<long long>() < 0 || s.get<long long>() > 100000) {
        return refuse("\"" + e.id + "\": steps is not a whole number from 0 to 100000");
      }
      e.steps = s.get<int>();
    }
    out.push_back(std::move(e));
  }
  return out;
}

}  // namespace inward
