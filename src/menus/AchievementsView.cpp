/*
 * Fills a panel of achievement rows from an authored list and the player's progress, and shows or
 * hides it. LoadList turns the JSON file into entries, all or none; Show calls Refresh, which
 * writes each entry into the widgets of the same index, then switches the panel on. Lock state,
 * count and date come from progress when it is set and from the signed-in profile otherwise, asked
 * anew on each refresh. The name and the signed-in check of the player line come from the game
 * services, not from progress.
 */
#include "menus/AchievementsView.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "platform/io/BoundedJson.h"
#include "platform/io/Debug.h"
#include "platform/io/Files.h"
#include "platform/io/Settings.h"
#include "game/PlayGames.h"
#include "platform/services/GameServices.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiText.h"

namespace inward {

namespace {

std::string HexOf(Color c) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "%02X%02X%02X", Color::Byte(c.r), Color::Byte(c.g), Color::Byte(c.b));
  return hex;
}

}  // namespace

void AchievementsView::Start() {
  if (closeButton) closeButton->onClick.AddListener([this] { Hide(); });
}

// The entry's id is a name of the game's table; PlayGames::Id translates it on each call, and logs
// each time when the setting is missing.
AchievementsView::State AchievementsView::ProfileState(const AchievementEntry& e) {
  return LocalGameServices::Current().Achievement(PlayGames::Id(e.id));
}

// Either sign is enough: an unlock date, or a step count that has reached the total. 10 of 10
// steps without a date is unlocked; with steps 0 only the date counts. StateOf repeats this test
// and must change with it.
bool AchievementsView::IsUnlocked(const AchievementEntry& e) const {
  const State s = progress ? progress(e) : ProfileState(e);
  return !s.unlocked.empty() || (e.steps > 0 && s.steps >= e.steps);
}

std::string AchievementsView::StateOf(const AchievementEntry& e) const {
  const State s = progress ? progress(e) : ProfileState(e);
  if (!s.unlocked.empty() || (e.steps > 0 && s.steps >= e.steps)) return "UNLOCKED";
  // 3 of 10 gives "3/10"; 0 of 10 falls through to "LOCKED". A one-step entry has nothing between
  // locked and unlocked.
  if (e.steps > 1 && s.steps > 0) return std::to_string(s.steps) + "/" + std::to_string(e.steps);
  return "LOCKED";
}

std::string AchievementsView::DateOf(const AchievementEntry& e) const {
  return DateText((progress ? progress(e) : ProfileState(e)).unlocked);
}

std::string AchievementsView::DateText(const std::string& iso) {
  static const char* const months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                       "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  int year = 0, month = 0, day = 0, consumed = 0;
  // %n stores the characters read and is not counted in the 3. Requiring 10 refuses unpadded
  // fields: "2027-1-2T23:03" stops at 8. The time after the tenth character is not looked at.
  if (iso.size() < 10 || std::sscanf(iso.c_str(), "%4d-%2d-%2d%n", &year, &month, &day, &consumed) != 3 ||
      consumed != 10 || month < 1 || month > 12 || day < 1 || day > 31 || year < 1970) {
    return {};
  }
  return std::to_string(day) + " " + months[month - 1] + " " + std::to_string(year);
}

void AchievementsView::Refresh() {
  int unlockedCount = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const AchievementEntry& e = entries[i];
    // progress can run four times per row (here, in IsUnlocked, DateOf and StateOf), so it should
    // be cheap and give the same answer throughout one Refresh.
    const State s = progress ? progress(e) : ProfileState(e);
    const bool unlocked = IsUnlocked(e);
    const bool underWay = !unlocked && e.steps > 0 && s.steps > 0;
    unlockedCount += unlocked ? 1 : 0;
    // The widget lists may be shorter than entries or hold empty references; the entry still
    // counts in the total.
    if (i < titles.size() && titles[i]) {
      titles[i]->text = e.description.empty() ? e.title : "<b>" + e.title + "</b>\n<size=90%>" + e.description + "</size>";
      titles[i]->color = unlocked ? textColor : lockedColor;
    }
    if (i < states.size() && states[i]) {
      const std::string date = DateOf(e);
      // The date under the state, a step smaller and in the plain colour.
      states[i]->text = date.empty() ? StateOf(e) : StateOf(e) + "\n<size=80%><color=#" + HexOf(textColor) + ">" + date + "</color></size>";
      states[i]->color = unlocked ? unlockedColor : underWay ? textColor : lockedColor;
    }
    // underWay excludes unlocked entries, so the steps lie below the total and the fill stays
    // between 0 and 1: 3 of 10 gives 0.3.
    if (i < bars.size() && bars[i]) {
      // Only while under way: locked reads plainer without an empty bar, unlocked has its date.
      bars[i]->fillAmount = underWay ? static_cast<float>(s.steps) / static_cast<float>(e.steps) : 0.f;
      if (GameObject* track = bars[i]->gameObject->Parent()) track->SetActive(underWay);
    }
  }
  if (playerLine) {
    const GameServices::Player& player = GameServices::Current().LocalPlayer();
    playerLine->richText = false;  // a name is shown as typed, tags and all
    playerLine->text = player.signedIn ? player.name + "  \u00b7  " + std::to_string(unlockedCount) + " OF " +
                                             std::to_string(entries.size()) + " UNLOCKED"
                                       : "NOT SIGNED IN";
  }
}

void AchievementsView::Show() {
  // Before the panel is switched on, so that it does not appear with the rows of the last opening.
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
  // The 32 in the message is written out and must follow maxEntries.
  if (list == j->end() || !list->is_array() || list->size() > static_cast<std::size_t>(maxEntries)) {
    return refuse("no \"achievements\" list of at most 32 entries");
  }
  std::vector<AchievementEntry> out;
  for (const nlohmann::json& a : *list) {
    // The text under `key`, or nothing when it is absent, not a string or too long. Lengths are
    // bytes of UTF-8, so an accented letter can take two.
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
    if (a.contains("description")) {
      const auto d = str("description", 80);
      if (!d) return refuse("\"" + e.id + "\": the description is not text of at most 80 characters");
      e.description = *d;
    }
    if (a.contains("steps")) {
      const nlohmann::json& s = a["steps"];
      // The range is checked as long long, before the narrowing to int. 10.0 is refused too,
      // because JSON reads it as a floating-point number.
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
