/*
 * Answers whether a name is asked for the first time, from two separate lists. The lasting list is
 * read from its file on every call and written back whole after a change, while the list of the
 * run stays in memory. A name in one list has no effect on the other.
 */
#include "state/ValueIsDetectedOnce.h"

#include <algorithm>

#include "platform/io/Debug.h"
#include "state/SaveFolder.h"

namespace inward {
namespace {

// Built on first use and kept until the process ends; every user of the run's list goes through
// this one object.
nrbf::NetList<std::string>& RunList() {
  static nrbf::NetList<std::string> list;
  return list;
}

// The file's list (a null entry stays null when the list is written back), or a new empty one
// when the file is missing or damaged (set aside).
using NameList = nrbf::NetList<nrbf::Nullable<std::string>>;
NameList ReadList(const std::string& path) {
  auto loaded = SaveFolder::Load<NameList>(path);
  return loaded.value ? std::move(*loaded.value) : NameList{};
}

}  // namespace

std::string ValueIsDetectedOnce::FilePath() { return SaveFolder::Path() + "FirstInfo.save"; }

bool ValueIsDetectedOnce::DetectForever(std::string_view targetName) {
  SaveFolder::EnsureExists();
  const std::string path = FilePath();
  NameList list = ReadList(path);
  // A name already present returns before Add and Save, so asking again neither duplicates it nor
  // rewrites the file.
  if (std::find(list.items.begin(), list.items.end(), targetName) != list.items.end()) {
    Debug::Log("THE VALUE (" + std::string(targetName) + ") HAS BEEN DETECTED ONLY ONCE");
    return false;
  }
  list.Add(std::string(targetName));
  SaveFolder::Save(path, list);
  return true;
}

void ValueIsDetectedOnce::ClearDetectForever(std::string_view targetName) {
  SaveFolder::EnsureExists();
  const std::string path = FilePath();
  NameList list = ReadList(path);
  auto it = std::find(list.items.begin(), list.items.end(), targetName);
  // RemoveAt takes an index, so the iterator is turned into its distance from the start: a match
  // on the third entry gives 2.
  if (it != list.items.end()) list.RemoveAt(static_cast<std::size_t>(it - list.items.begin()));
  SaveFolder::Save(path, list);
}

bool ValueIsDetectedOnce::DetectSingleRun(std::string_view targetName) {
  nrbf::NetList<std::string>& list = RunList();
  if (std::find(list.items.begin(), list.items.end(), targetName) != list.items.end()) {
    Debug::Log("THE VALUE (" + std::string(targetName) + ") HAS BEEN DETECTED ONCE IN THIS GAME");
    return false;
  }
  list.Add(std::string(targetName));
  return true;
}

// The reference is to the live list, so names detected later show up through it.
const nrbf::NetList<std::string>& ValueIsDetectedOnce::storedList() { return RunList(); }

void ValueIsDetectedOnce::ResetForTesting() { RunList() = {}; }

}  // namespace inward
