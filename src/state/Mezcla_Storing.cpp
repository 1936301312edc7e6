#include "state/Mezcla_Storing.h"

#include <optional>

#include "platform/io/Debug.h"
#include "state/KeyedRecordStore.h"
#include "state/Mzc.h"

namespace inward {
namespace {

// A lock is kept when it has a pass phrase and deciphers under it (or was saved unlocked with a
// value). Its text need not be an integer: OperationEqualsInt stores any text, and dropping it
// would reset the player's value at the next launch.
bool KeepLock(MezclaPtr& record, const std::string& at, Mezcla_Storing::Inspection& out) {
  if (record->password.empty()) {
    out.problems.push_back(at + " has no pass phrase");
    return false;
  }
  std::string plain;
  if (!record->isEncrypted && record->encryption.empty() && !record->value.empty()) {
    // Saved while unlocked (a lock that failed): lock it again rather than lose the value.
    plain = record->value;
    if (!Mzc::DarMezcla(record)) {
      out.problems.push_back(at + " is unlocked and cannot be locked");
      return false;
    }
    ++out.relocked;
  } else {
    std::optional<std::string> unlocked = Mzc::Peek(*record);
    if (!unlocked || !record->value.empty()) {
      out.problems.push_back(at + " does not unlock");
      return false;
    }
    plain = std::move(*unlocked);
  }
  if (!Mzc::ParseInt(plain)) out.keptAsStored.push_back(at + " AS STORED: NO 32-BIT INTEGER, READS AS 0");
  return true;
}

using Store = KeyedRecordStore<Mezcla, &Mezcla::password, Mezcla_Storing::filename, Mezcla_Storing::Inspection, KeepLock>;

}  // namespace

const std::string& Mezcla_Storing::folderPath() { return Store::folderPath(); }

MezclaPtr Mezcla_Storing::GenerateAndLoad(const MezclaPtr& input) {
  if (!input) {
    Debug::LogError("THE LOCK TO LOAD IS MISSING");
    return nullptr;
  }
  return Store::GenerateAndLoad(input);
}

bool Mezcla_Storing::Saving(const MezclaPtr& input) { return Store::Saving(input); }

bool Mezcla_Storing::ContainsPassword(std::string_view password) { return Store::ContainsPassword(password); }

MezclaPtr Mezcla_Storing::ReturnValueInStored(std::string_view password) {
  return Store::ReturnValueInStored(password);
}

void Mezcla_Storing::InputValueInStored(const MezclaPtr& value) { Store::InputValueInStored(value); }

Mezcla_Storing::Inspection Mezcla_Storing::Inspect(std::span<const std::uint8_t> bytes) {
  return Store::Inspect(bytes);
}

void Mezcla_Storing::LoadStoredDisk() { Store::LoadStoredDisk(); }

bool Mezcla_Storing::SaveStoredDisk() { return Store::SaveStoredDisk(); }

const nrbf::NetList<MezclaPtr>& Mezcla_Storing::Stored() { return Store::Stored(); }

void Mezcla_Storing::ResetForTesting() { Store::ResetForTesting(); }

}  // namespace inward
