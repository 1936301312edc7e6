/*
 * Moves the unlock flags between static memory and the named-value store. RunAtStart offers the
 * current flags as the default record and adopts the array that comes back; SavingColors later
 * writes the flags under the same key.
 */
#include "game/StoredColorsData.h"

#include <memory>

#include "platform/io/Debug.h"
#include "state/Saving_StoringFile.h"

namespace inward {

namespace {
constexpr const char* storingKey = "colors_storing";
}

void StoredColorsData::RunAtStart(const std::string& tablePath) {
  if (static_cast<int>(colorsEnabled.size()) < colorCount) colorsEnabled.resize(colorCount, false);
  colorsEnabled[0] = true;
  auto fresh = std::make_shared<Storing_File>();
  fresh->part.array_bool_value = colorsEnabled;
  const Storing_FilePtr stored = Saving_StoringFile::GenerateAndLoad(fresh, storingKey);
  if (stored && stored->part.array_bool_value) {
    colorsEnabled = *stored->part.array_bool_value;
  } else {
    Debug::LogWarning("COLORS: THE STORED \"colors_storing\" HOLDS NO FLAGS; ONLY WHITE IS UNLOCKED");
  }
  // Repeated because the stored array may be shorter or have white cleared, and writing element 0
  // of an empty vector is undefined. Resizing only grows it, so a longer stored array keeps its
  // extra flags.
  if (static_cast<int>(colorsEnabled.size()) < colorCount) colorsEnabled.resize(colorCount, false);
  colorsEnabled[0] = true;
  colorSource = tablePath.empty() ? ColorsForItems::LoadShipped() : ColorsForItems::Load(tablePath);
}

void StoredColorsData::SavingColors() {
  auto record = std::make_shared<Storing_File>();
  record->codename = std::string(storingKey);
  record->part.array_bool_value = colorsEnabled;
  Saving_StoringFile::Saving(record);
}

void StoredColorsData::ResetForTesting() {
  colorsEnabled.assign(colorCount, false);
  currentValuesUnlocking = {};
  colorSource = ColorsForItems::BuiltIn();
}

}  // namespace inward
