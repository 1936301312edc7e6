/*
 * Keeps one BoolFile per name, each in a file of its own in the save folder. S and L both take
 * their path from FilePath, so a record is found again only under the same name.
 */
#include "state/SerializeBoolValue.h"

#include "platform/io/Debug.h"
#include "state/SaveFolder.h"

namespace inward {

std::string SerializeBoolValue::FilePath(std::string_view name) {
  return SaveFolder::Path() + "IntValue_" + std::string(name) + ".filedat";
}

bool SerializeBoolValue::S(const BoolFile& target, std::string_view name) {
  const std::string path = FilePath(name);
  if (!SaveFolder::Save(path, target)) return false;
  Debug::Log(":: JUST SAVED - INT - IN :: " + path);
  return true;
}

std::optional<BoolFile> SerializeBoolValue::L(std::string_view name) {
  const std::string path = FilePath(name);
  auto loaded = SaveFolder::LoadBeside<BoolFile, nrbf::NetList<BoolFile>>(path);
  switch (loaded.state) {
    case SaveFolder::State::Read: Debug::Log(":: LOADED - INT - IN :: " + path); return loaded.value;
    case SaveFolder::State::Missing: Debug::Log("TRYING TO LOAD - INT - DOESNT EXIST IN " + path); break;
    // Unlike a missing file, these give no record, so the caller can tell an unusable file from a
    // flag never saved.
    case SaveFolder::State::OtherKind:
    case SaveFolder::State::Damaged: return std::nullopt;
  }
  return BoolFile{};
}

}  // namespace inward
