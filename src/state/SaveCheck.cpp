/*
 * Judges save files by picking a record type from the file name and trying to decode the bytes as
 * that type. The folder walk gathers and sorts the names, reads the files whose name has a kind,
 * and hands the bytes to the single-file check. That check uses the generic typed decode, or the
 * stores' own Inspect for the two store files. The kind strings from the name lookup are also the
 * keys of the dispatch, so a change to one must be made in both.
 */
#include "state/SaveCheck.h"

#include <algorithm>
#include <filesystem>

#include "platform/io/Files.h"
#include "state/BoolFile.h"
#include "state/ExpData.h"
#include "state/Mezcla_Storing.h"
#include "state/ObjectAmmount.h"
#include "state/SaveFolder.h"
#include "state/Saving_StoringFile.h"
#include "state/SelectedLevelSavedData.h"
#include "state/SomeInfo.h"
#include "state/TheUnlockedValue.h"
#include "state/UnlockedThings.h"
#include "state/someoptionsdata.h"

namespace inward {
namespace {

using Report = SaveCheck::FileReport;
using Verdict = SaveCheck::Verdict;

// The strict size test asks for at least one character in the middle and keeps prefix and suffix
// from overlapping. "bool1.sav" (9 characters) passes "bool" plus ".sav" (8), while "bool.sav"
// does not, which is why KindOf names that file separately.
bool Between(std::string_view name, std::string_view prefix, std::string_view suffix) {
  return name.size() > prefix.size() + suffix.size() && name.starts_with(prefix) && name.ends_with(suffix);
}

// "NAME.damaged" or one of its numbered copies "NAME.damaged.N".
bool IsDamagedCopy(std::string_view name) {
  if (name.ends_with(".damaged")) return true;
  const std::size_t dot = name.find_last_of('.');
  // A name ending in a dot leaves no digits, and all_of is true for an empty range, so
  // "x.damaged." would pass as a numbered copy without this exit.
  if (dot == std::string_view::npos || dot + 1 == name.size()) return false;
  const std::string_view digits = name.substr(dot + 1);
  return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
         name.substr(0, dot).ends_with(".damaged");
}

template <class T>
std::string Count(const nrbf::NetList<T>& list, std::string_view what) {
  return "list of " + std::to_string(list.items.size()) + " " + std::string(what);
}

// Sound when `bytes` read as T (or as the sibling U of a shared name space).
template <class T>
Report Typed(std::span<const std::uint8_t> bytes, std::string_view what) {
  auto got = SaveFolder::Parse<T>(bytes);
  if (got.value) {
    // Chosen at compile time: a list root has `items` and reports its length, as in "list of 3
    // BoolFile", while a single record reports just its label.
    if constexpr (requires { got.value->items; }) return {{}, Verdict::Sound, Count(*got.value, what)};
    else return {{}, Verdict::Sound, std::string(what)};
  }
  return {{}, Verdict::Damaged, got.reason};
}

// For names that two file classes share. When neither type decodes, the reason given is the one
// from T, so the order of the template arguments decides which message the user sees.
template <class T, class U>
Report Either(std::span<const std::uint8_t> bytes, std::string_view whatT, std::string_view whatU) {
  Report first = Typed<T>(bytes, whatT);
  if (first.verdict == Verdict::Sound) return first;
  Report second = Typed<U>(bytes, whatU);
  if (second.verdict == Verdict::Sound) return second;
  return first;
}

// Works on the Inspection of either store. One problem is enough for Damaged, but the count of
// sound records is still told: 3 good records and two problems give "list of 3 Mezcla sound;
// first; second".
template <class Inspection>
Report FromInspection(const Inspection& found, std::string_view what) {
  if (!found.readable) return {{}, Verdict::Damaged, found.reason};
  std::string detail = Count(found.sound, what);
  if (!found.problems.empty()) {
    std::string why;
    for (const std::string& p : found.problems) why += (why.empty() ? "" : "; ") + p;
    return {{}, Verdict::Damaged, detail + " sound; " + why};
  }
  // Compiled in just for an Inspection type that has this field. Such records add a remark and
  // leave the verdict Sound, as do the relocked ones below.
  if constexpr (requires { found.keptAsStored; }) {
    if (!found.keptAsStored.empty()) {
      detail += " (" + std::to_string(found.keptAsStored.size()) + " holding no 32-bit integer; kept, read as 0)";
    }
  }
  if constexpr (requires { found.relocked; }) {
    if (found.relocked > 0) detail += " (" + std::to_string(found.relocked) + " saved unlocked; locked again when loaded)";
  }
  return {{}, Verdict::Sound, detail};
}

}  // namespace

std::string SaveCheck::KindOf(std::string_view name) {
  if (name == Mezcla_Storing::filename) return "Mezcla_Storing";
  if (name == Saving_StoringFile::filename) return "Saving_StoringFile";
  if (name == "FirstInfo.save") return "ValueIsDetectedOnce";
  if (Between(name, "bool", ".sav") || name == "bool.sav") return "SerializeBoolListValue";
  if (Between(name, "IntValue_", ".filedat") || name == "IntValue_.filedat") return "SerializeBoolListValue/SerializeBoolValue";
  if (name == "exp.filedat") return "SerializeExp";
  if (Between(name, "LevFile_0", ".filedat")) return "SerializeLevelList";
  if (Between(name, "SFile", ".filedat")) return "SerializeObjectAmmount/SerializeUnlockedValue";
  if (name == "optidat.filedat") return "SerializeOptions";
  if (name == "SomeInfo.filedat") return "SerializeSomeInfo";
  if (name == "nlck.filedat") return "SerializeUnlockedThings";
  return {};
}

SaveCheck::FileReport SaveCheck::CheckFile(std::string_view name, std::span<const std::uint8_t> bytes) {
  const std::string kind = KindOf(name);
  Report r;
  // The bytes are not looked at when the name has no kind, so CheckFolder can pass an empty span
  // for such files.
  if (kind.empty()) {
    r = {{}, Verdict::NotASave, IsDamagedCopy(name) ? "a damaged file kept aside"
                                : name.ends_with(".tmp")   ? "an unfinished save"
                                                           : "not a file of the game"};
  } else if (kind == "Mezcla_Storing") {
    r = FromInspection(Mezcla_Storing::Inspect(bytes), "Mezcla");
  } else if (kind == "Saving_StoringFile") {
    r = FromInspection(Saving_StoringFile::Inspect(bytes), "Storing_File");
  } else if (kind == "ValueIsDetectedOnce") {
    r = Typed<nrbf::NetList<std::string>>(bytes, "names");
  } else if (kind == "SerializeBoolListValue") {
    r = Typed<nrbf::NetList<BoolFile>>(bytes, "BoolFile");
  } else if (kind == "SerializeBoolListValue/SerializeBoolValue") {
    r = Either<nrbf::NetList<BoolFile>, BoolFile>(bytes, "BoolFile", "one BoolFile");
  } else if (kind == "SerializeExp") {
    r = Typed<ExpData>(bytes, "one ExpData");
  } else if (kind == "SerializeLevelList") {
    r = Typed<nrbf::NetList<SelectedLevelSavedData>>(bytes, "SelectedLevelSavedData");
  } else if (kind == "SerializeObjectAmmount/SerializeUnlockedValue") {
    r = Either<nrbf::NetList<ObjectAmmount>, TheUnlockedValue>(bytes, "ObjectAmmount", "one TheUnlockedValue");
  } else if (kind == "SerializeOptions") {
    r = Typed<someoptionsdata>(bytes, "one someoptionsdata");
  } else if (kind == "SerializeSomeInfo") {
    r = Typed<SomeInfo>(bytes, "one SomeInfo");
  } else if (kind == "SerializeUnlockedThings") {
    r = Typed<UnlockedThings>(bytes, "one UnlockedThings");
  }
  // Set last because the branches above assign the whole report with an empty name.
  r.name = std::string(name);
  return r;
}

std::vector<SaveCheck::FileReport> SaveCheck::CheckFolder(const std::string& folder) {
  // Trailing slashes go, but a lone "/" is kept so that the root folder does not turn into an
  // empty path.
  std::string dir = folder;
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  if (Files::IsDirectory(dir + "/SaveData")) dir += "/SaveData";
  // Regular files, and whatever else stands at a save's name: the loader reads that name and
  // finds a folder or a FIFO damaged, so the check must say so too. A link to nothing reads as
  // missing, and is left out like a missing file.
  std::vector<std::string> names;
  std::error_code ec;
  // The error_code overloads do not throw on a file system error: a folder that cannot be opened
  // gives an empty report, and an error while advancing ends the walk with the names found so far.
  for (auto it = std::filesystem::directory_iterator(dir, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const std::filesystem::file_status status = it->status(ec);
    // An entry whose status fails is skipped. The increment that follows sets `ec` afresh, so one
    // bad entry does not end the walk.
    if (ec || status.type() == std::filesystem::file_type::not_found) continue;
    if (status.type() == std::filesystem::file_type::regular || !KindOf(name).empty()) names.push_back(name);
  }
  // Directory order is unspecified; sorting makes the report repeatable.
  std::sort(names.begin(), names.end());
  std::vector<FileReport> out;
  for (const std::string& name : names) {
    const std::string path = dir + "/" + name;
    if (KindOf(name).empty()) {
      out.push_back(CheckFile(name, {}));
      continue;
    }
    // The loader's own read: refuses, without reading or waiting, what is not a regular file or
    // is larger than any save.
    std::string reason;
    std::optional<Files::Bytes> bytes = SaveFolder::ReadBytes(path, reason);
    if (!bytes) {
      // An empty reason means ReadBytes found no file, so it went away between the listing and
      // this read.
      out.push_back({name, Verdict::Damaged, reason.empty() ? "vanished while checked" : reason});
      continue;
    }
    out.push_back(CheckFile(name, *bytes));
  }
  return out;
}

}  // namespace inward
