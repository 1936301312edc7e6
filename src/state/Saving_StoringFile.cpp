/*
 * Binds the shared keyed-record template to Storing_File, with codename as the key and a keep rule
 * that accepts every non-null record. The public methods forward to that one static store, so they
 * all work on the same list; GenerateAndLoad alone prepares its argument first.
 */
#include "state/Saving_StoringFile.h"

#include "state/KeyedRecordStore.h"

namespace inward {
namespace {

// Any record the file holds is kept as it stands; only null slots are damage.
bool KeepAny(Storing_FilePtr&, const std::string&, Saving_StoringFile::Inspection&) { return true; }

using Store = KeyedRecordStore<Storing_File, &Storing_File::codename, Saving_StoringFile::filename,
                               Saving_StoringFile::Inspection, KeepAny>;

}  // namespace

const std::string& Saving_StoringFile::folderPath() { return Store::folderPath(); }

// Use the returned record, not `input`: when the key is already stored, the stored record comes
// back and `input` serves only as an unused default.
Storing_FilePtr Saving_StoringFile::GenerateAndLoad(Storing_FilePtr input, std::string_view _codename) {
  if (!input) input = std::make_shared<Storing_File>();
  // This writes into the caller's own object, so passing a record already stored under another key
  // would rename that one too.
  input->codename = std::string(_codename);
  return Store::GenerateAndLoad(input);
}

bool Saving_StoringFile::Saving(const Storing_FilePtr& input) { return Store::Saving(input); }

bool Saving_StoringFile::ContainsPassword(std::string_view password) { return Store::ContainsPassword(password); }

Storing_FilePtr Saving_StoringFile::ReturnValueInStored(std::string_view password) {
  return Store::ReturnValueInStored(password);
}

void Saving_StoringFile::InputValueInStored(const Storing_FilePtr& value) { Store::InputValueInStored(value); }

Saving_StoringFile::Inspection Saving_StoringFile::Inspect(std::span<const std::uint8_t> bytes) {
  return Store::Inspect(bytes);
}

void Saving_StoringFile::LoadStoredDisk() { Store::LoadStoredDisk(); }

bool Saving_StoringFile::SaveStoredDisk() { return Store::SaveStoredDisk(); }

const nrbf::NetList<Storing_FilePtr>& Saving_StoringFile::Stored() { return Store::Stored(); }

void Saving_StoringFile::ResetForTesting() { Store::ResetForTesting(); }

}  // namespace inward
