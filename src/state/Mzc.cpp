#include "state/Mzc.h"

#include <limits>

#include "platform/io/Debug.h"
#include "codec/StringCipher.h"

namespace inward {
namespace {

// The one seam to the cipher: text in, Base64 out, and back.
std::optional<std::string> LockText(std::string_view plain, std::string_view pass) {
  return StringCipher::Encrypt(plain, pass);
}

std::optional<std::string> UnlockText(std::string_view cipherText, std::string_view pass) {
  return StringCipher::Decrypt(cipherText, pass);
}

constexpr const char* kMustBeLocked = "VALUE MUST BE ENCRYPTED (USE GENERATE LOCK)";

bool IsDotNetWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

void LogCouldNotDecrypt(const Mezcla& key) {
  Debug::LogError("DECRYPTING - COULDN'T DECRYPT");
  Debug::LogError("key.encryption = " + key.encryption);
  Debug::LogError("key.value = " + key.value);
}

// Unlock, change, relock: the three update operations share this shape. `change` returns false
// when it refuses the value; the record is then relocked with the value it had.
template <class Change>
MezclaPtr Update(const MezclaPtr& input, Change change) {
  if (!input || !input->isEncrypted) {
    Debug::LogError(kMustBeLocked);
    return nullptr;
  }
  if (!Mzc::Tomar(input)) return nullptr;
  const std::string before = input->value;
  const bool changed = change(*input);
  if (!changed) input->value = before;
  if (!Mzc::DarMezcla(input)) return nullptr;
  return changed ? input : nullptr;
}

}  // namespace

MezclaPtr Mzc::GenerateLock(std::string_view val, std::string_view pass) {
  auto record = std::make_shared<Mezcla>();
  record->value = std::string(val);
  record->password = std::string(pass);
  return DarMezcla(record);
}

MezclaPtr Mzc::DarMezcla(const MezclaPtr& input) {
  if (!input) {
    Debug::LogError("ENCRYPTING - NO RECORD");
    return nullptr;
  }
  if (input->isEncrypted) {
    Debug::LogError("ENCRYPTING - THIS VALUE MUST BE NOT ENCRYPTED");
    return nullptr;
  }
  if (input->value.empty()) {
    Debug::LogError("ENCRYPTING - ENCRYPTION MAIN VALUE MISSING");
    return nullptr;
  }
  if (input->password.empty()) {
    Debug::LogError("ENCRYPTING - ENCRYPTION PASSWORD MISSING");
    return nullptr;
  }
  if (!input->encryption.empty()) {
    Debug::LogError("ENCRYPTING - ENCRYPTION ENCRYPT VALUE MUST BE EMPTY");
    return nullptr;
  }
  std::optional<std::string> text = LockText(input->value, input->password);
  if (!text) {
    // The cipher has logged its own reason; the record stays unlocked with its value.
    Debug::LogError("ENCRYPTING - THE CIPHER FAILED");
    return nullptr;
  }
  input->encryption = std::move(*text);
  input->isEncrypted = true;
  input->value.clear();
  return input;
}

MezclaPtr Mzc::Tomar(const MezclaPtr& key) {
  if (!key) {
    Debug::LogError("DECRYPTING - NO RECORD");
    return nullptr;
  }
  if (key->encryption.empty() || !key->value.empty()) {
    LogCouldNotDecrypt(*key);
    return nullptr;
  }
  if (key->password.empty()) {
    Debug::LogError("DECRYPTING - ENCRYPTION PASSWORD MISSING");
    return nullptr;
  }
  std::optional<std::string> plain = UnlockText(key->encryption, key->password);
  if (!plain) {
    // An altered cipher text or a changed pass phrase: the record stays locked as it was.
    LogCouldNotDecrypt(*key);
    return nullptr;
  }
  key->value = std::move(*plain);
  key->isEncrypted = false;
  key->encryption.clear();
  return key;
}

MezclaPtr Mzc::OperationPlusInt(const MezclaPtr& input, std::string_view plus) {
  return Update(input, [plus](Mezcla& record) {
    std::optional<std::int32_t> a = ParseInt(record.value);
    std::optional<std::int32_t> b = ParseInt(plus);
    if (!a || !b) {
      Debug::LogError("OPERATION - THE VALUE AND THE ADDED TEXT MUST BE 32-BIT INTEGERS");
      return false;
    }
    // .NET adds ints unchecked: wrap around instead of overflowing.
    const auto sum = static_cast<std::int32_t>(static_cast<std::uint32_t>(*a) + static_cast<std::uint32_t>(*b));
    record.value = std::to_string(sum);
    return true;
  });
}

MezclaPtr Mzc::OperationEqualsInt(const MezclaPtr& input, std::string_view equals) {
  if (input && input->isEncrypted && equals.empty()) {
    // Refused before unlocking: an unlocked record with an empty value can never be locked
    // again, and every later read and update of the counter would fail.
    Debug::LogError("ENCRYPTING - ENCRYPTION MAIN VALUE MISSING");
    return nullptr;
  }
  return Update(input, [equals](Mezcla& record) {
    record.value = std::string(equals);
    return true;
  });
}

std::string Mzc::ReceiveInt(const MezclaPtr& input) {
  if (!input || !input->isEncrypted) {
    Debug::LogError(kMustBeLocked);
    return "0";
  }
  if (!Tomar(input)) return "0";
  std::string kept = input->value;
  DarMezcla(input);  // a relock failure is logged; the value read is still the value
  return kept;
}

std::optional<std::string> Mzc::Peek(const Mezcla& record) {
  if (!record.isEncrypted || record.encryption.empty() || record.password.empty()) return std::nullopt;
  return UnlockText(record.encryption, record.password);
}

std::optional<std::int32_t> Mzc::ParseInt(std::string_view text) {
  std::size_t i = 0, end = text.size();
  while (i < end && IsDotNetWhite(text[i])) ++i;
  while (end > i && IsDotNetWhite(text[end - 1])) --end;
  bool negative = false;
  if (i < end && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  if (i == end) return std::nullopt;
  // Accumulate as a negative number so that the smallest int fits.
  std::int64_t magnitude = 0;
  for (; i < end; ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return std::nullopt;
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + 1) return std::nullopt;
  }
  const std::int64_t v = negative ? -magnitude : magnitude;
  if (v > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return static_cast<std::int32_t>(v);
}

std::int32_t Mzc::ToInt(std::string_view text) { return ParseInt(text).value_or(0); }

}  // namespace inward
