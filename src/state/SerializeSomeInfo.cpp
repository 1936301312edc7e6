#include "state/SerializeSomeInfo.h"

#include "state/SaveFolder.h"

namespace inward {

std::string SerializeSomeInfo::FilePath() { return SaveFolder::Path() + "SomeInfo.filedat"; }

bool SerializeSomeInfo::S(const SomeInfo& saved) { return SaveFolder::Save(FilePath(), saved); }

std::optional<SomeInfo> SerializeSomeInfo::L() {
  auto loaded = SaveFolder::Load<SomeInfo>(FilePath());
  if (loaded.state == SaveFolder::State::Missing) return GenNew();
  return std::move(loaded.value);
}

SomeInfo SerializeSomeInfo::GenNew() {
  SomeInfo info;
  // Built by two Adds, as a list initialiser is: capacity 4, change count 2.
  info.interModes.Add(1);
  info.interModes.Add(0);
  return info;
}

}  // namespace inward
