/*
 * Keeps the single UnlockedThings record in a fixed file, and logs how each save and load went.
 */
#include "state/SerializeUnlockedThings.h"

#include "platform/io/Debug.h"
#include "state/SaveFolder.h"

namespace inward {

std::string SerializeUnlockedThings::FilePath() { return SaveFolder::Path() + "nlck.filedat"; }

bool SerializeUnlockedThings::S(const UnlockedThings& saved) {
  const std::string path = FilePath();
  if (!SaveFolder::Save(path, saved)) return false;
  Debug::Log(":: JUST SAVED (UnlockedThings) IN :: " + path);
  return true;
}

std::optional<UnlockedThings> SerializeUnlockedThings::L() {
  const std::string path = FilePath();
  auto loaded = SaveFolder::Load<UnlockedThings>(path);
  // A file that exists but gives no value matches neither branch, so nothing is logged here and
  // the result is empty.
  if (loaded.state == SaveFolder::State::Missing) {
    Debug::LogError("TRYING TO LOAD (UnlockedThings) DOESNT EXIST IN " + path);
  } else if (loaded.value) {
    Debug::Log(":: LOADED (UnlockedThings) IN :: " + path);
  }
  // A member of a local is not moved implicitly on return; std::move spares copying the list.
  return std::move(loaded.value);
}

}  // namespace inward
