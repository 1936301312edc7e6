#include "state/Mezcla_Storing.h"

#include <optional>

#include "platform/io/Debug.h"
#include "state/KeyedRecordStore.h"
#include "state/Mzc.h"

namespace inward {
namespace {

// A lock is kept only when it has a pass phrase and deciphers to a 32-bit integer under it.
bool KeepLock(MezclaPtr& record, const std::string& at, Mezcla_Storing::Inspection& out) {
  if (record->password.empty()) {
    out.problems.push_back(at + " has no pass phrase");
    return false;
  }
  if (!record->isEncrypted && record->encryption.empty() && Mzc::ParseInt(record->value)) {
    // Saved while unlocked (a lock that failed): lock it again rather than lose the value.
    if (!Mzc::DarMezcla(record)) {
      out.problems.push_back(at + " is unlocked and cannot be locked");
      return false;
    }
    ++out.relocked;
  } else {
    std::optional<std::string> plain = Mzc::Peek(*record);
    if (!plain || !record->value.empty()) {
      out.problems.push_back(at + " does not unlock");
      return false;
    }
    if (!Mzc::ParseInt(*plain)) {
      out.problems.push_back(at + " holds no 32-bit integer");
      return false;
    }
  }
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
