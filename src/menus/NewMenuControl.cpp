#include "menus/NewMenuControl.h"

#include <cstdint>
#include <optional>

#include "flow/Corners.h"
#include "platform/io/BoundedJson.h"
#include "platform/io/Debug.h"
#include "platform/io/Files.h"
#include "platform/io/Settings.h"
#include "state/Mzc.h"
#include "state/Saving_StoringFile.h"
#include "state/WS.h"

namespace inward {

namespace {

// The score withheld from the upgrade ("red_uce"): the HUD's record when the scene loaded it, else
// the store's.
int Withheld() {
  Storing_FilePtr r = Corners::scoreReduceTotal;
  if (!r) r = Saving_StoringFile::ReturnValueInStored("red_uce");
  return r ? r->part.int_value : 0;
}

int Clamp32(std::int64_t v) {
  return static_cast<int>(v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : v);
}

}  // namespace

void NewMenuControl::UpdateScoreForUpgrading(int inputScore) {
  storedTimeScore = Mzc::ToInt(Mzc::ReceiveInt(WS::totalScoreModeTime));
  storedHitsScore = Clamp32(static_cast<std::int64_t>(Mzc::ToInt(Mzc::ReceiveInt(WS::totalScoreModeHits))) - inputScore);
}

Vector3Int NewMenuControl::ReceiveUpgradeValue(int inputScore) {
  // 64-bit sums: totals near the int range must not wrap into a negative level.
  const std::int64_t total = static_cast<std::int64_t>(inputScore) + storedTimeScore + storedHitsScore - Withheld();
  std::int64_t remaining = total;
  Vector3Int out{Clamp32(total), 0, 0};
  for (std::size_t k = 0; k < bulletsIncrement.size(); ++k) {
    out.y = bulletsIncrement[k];
    out.z = static_cast<int>(k);
    out.x = Clamp32(remaining);
    if (remaining - out.y < 0) break;
    remaining -= out.y;
  }
  if (testing) out.z += 15;
  return out;
}

int NewMenuControl::PowerUpValue(int power) {
  if (power < 0) return 0;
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

}  // namespace inward
