#pragma once
// Lists of flags in files of their own, under two names:
//   "/SaveData/bool<name>.sav"          Saving / GenerationBoolLoading
//   "/SaveData/IntValue_<name>.filedat" S / L (the name space SerializeBoolValue shares)
// No cache: every load reads the file, every save rewrites it. No component of the game calls
// these; they complete the toolkit.
#include <optional>
#include <string>
#include <string_view>

#include "codec/NrbfRecord.h"
#include "state/BoolFile.h"

namespace inward {

class SerializeBoolListValue {
public:
  static std::string BoolListPath(std::string_view fileName);
  static std::string IntValuePath(std::string_view name);

  // Writes the list to "bool<fileName>.sav"; false (logged) on failure.
  static bool Saving(const nrbf::NetList<BoolFile>& input, std::string_view fileName);
  // The list of "bool<fileName>.sav"; when the file is missing: warns "RETURNED SAME FILE AGAIN"
  // and gives `newIntCount` false records, not saved. No record when the file is damaged or holds
  // another root (set aside).
  static std::optional<nrbf::NetList<BoolFile>> GenerationBoolLoading(std::string_view fileName, int newIntCount);

  // Writes the list to "IntValue_<name>.filedat", logging ":: JUST SAVED - INT - IN :: " + path.
  static bool S(const nrbf::NetList<BoolFile>& target, std::string_view name);
  // The list of "IntValue_<name>.filedat": a new empty list when the file is missing (logged); no
  // record when the file holds a single BoolFile (SerializeBoolValue's, left in place) or is
  // damaged (set aside).
  static std::optional<nrbf::NetList<BoolFile>> L(std::string_view name);
};

}  // namespace inward
