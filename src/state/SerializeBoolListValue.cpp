/*
 * Saves and loads flag lists through SaveFolder under two file name patterns, with each save and
 * its matching load sharing one path helper. A missing file yields a usable list, while a damaged
 * one yields no value, so callers can tell the two apart.
 */
#include "state/SerializeBoolListValue.h"

#include "platform/io/Debug.h"
#include "state/SaveFolder.h"

namespace inward {

std::string SerializeBoolListValue::BoolListPath(std::string_view fileName) {
  return SaveFolder::Path() + "bool" + std::string(fileName) + ".sav";
}

std::string SerializeBoolListValue::IntValuePath(std::string_view name) {
  return SaveFolder::Path() + "IntValue_" + std::string(name) + ".filedat";
}

bool SerializeBoolListValue::Saving(const nrbf::NetList<BoolFile>& input, std::string_view fileName) {
  return SaveFolder::Save(BoolListPath(fileName), input);
}

std::optional<nrbf::NetList<BoolFile>> SerializeBoolListValue::GenerationBoolLoading(std::string_view fileName,
                                                                                  int newIntCount) {
  auto loaded = SaveFolder::Load<nrbf::NetList<BoolFile>>(BoolListPath(fileName));
  // Only a missing file gets fresh records; a damaged one must not pass for a list of false flags.
  if (loaded.state != SaveFolder::State::Missing) return std::move(loaded.value);
  Debug::LogWarning("RETURNED SAME FILE AGAIN");
  nrbf::NetList<BoolFile> fresh;
  // A count of 3 adds three default records; zero or a negative count leaves the list empty.
  for (int i = 0; i < newIntCount; ++i) fresh.Add(BoolFile{});
  return fresh;
}

bool SerializeBoolListValue::S(const nrbf::NetList<BoolFile>& target, std::string_view name) {
  const std::string path = IntValuePath(name);
  if (!SaveFolder::Save(path, target)) return false;
  Debug::Log(":: JUST SAVED - INT - IN :: " + path);
  return true;
}

std::optional<nrbf::NetList<BoolFile>> SerializeBoolListValue::L(std::string_view name) {
  const std::string path = IntValuePath(name);
  // BoolFile is named as the second type because a single record may lie under this same path;
  // that case is reported as OtherKind.
  auto loaded = SaveFolder::LoadBeside<nrbf::NetList<BoolFile>, BoolFile>(path);
  switch (loaded.state) {
    case SaveFolder::State::Read: Debug::Log(":: LOADED - INT - IN :: " + path); return std::move(loaded.value);
    case SaveFolder::State::Missing: Debug::Log("TRYING TO LOAD - INT - DOESNT EXIST IN " + path); break;
    case SaveFolder::State::OtherKind:
    // An empty list here would look like a missing file, and a caller saving it back would
    // overwrite the single record.
    case SaveFolder::State::Damaged: return std::nullopt;
  }
  return nrbf::NetList<BoolFile>{};
}

}  // namespace inward
