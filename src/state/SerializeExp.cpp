/*
 * Keeps a single ExpData record in a fixed file; L drops the load state, so an empty result does
 * not tell why.
 */
#include "state/SerializeExp.h"

#include "state/SaveFolder.h"

namespace inward {

std::string SerializeExp::FilePath() { return SaveFolder::Path() + "exp.filedat"; }

bool SerializeExp::S(const ExpData& exp) { return SaveFolder::Save(FilePath(), exp); }

std::optional<ExpData> SerializeExp::L() { return SaveFolder::Load<ExpData>(FilePath()).value; }

}  // namespace inward
