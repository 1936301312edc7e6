/*
 * Keeps one someoptionsdata record in a fixed file; L passes on the value alone, so callers must
 * handle an empty result.
 */
#include "state/SerializeOptions.h"

#include "state/SaveFolder.h"

namespace inward {

std::string SerializeOptions::FilePath() { return SaveFolder::Path() + "optidat.filedat"; }

bool SerializeOptions::S(const someoptionsdata& allScores) { return SaveFolder::Save(FilePath(), allScores); }

std::optional<someoptionsdata> SerializeOptions::L() { return SaveFolder::Load<someoptionsdata>(FilePath()).value; }

}  // namespace inward
