#pragma once
// The operations on locked values (Mezcla). Stateless; every operation takes a record and
// returns that same record (or null on failure), changing it in place, so every holder of the
// MezclaPtr sees the change.
//
// A lock's cipher text is Base64(salt 32 | IV 32 | Rijndael-256-CBC(PKCS#7) of the UTF-8 value)
// with the key PBKDF2-HMAC-SHA1(pass phrase, salt, 1000 iterations); salt and IV are new at
// every lock, so the text changes each time a record is relocked even when the value does not.
// Every read or update costs two key derivations (unlock, relock): see bench/StateBench.cpp.
//
// Failures are logged as errors and leave the record as it was at the moment of the failure.
//
// Usage sketch:
//   MezclaPtr best = Mezcla_Storing::GenerateAndLoad(Mzc::GenerateLock("0", LockPass::Of("m1HighScoreSt")));
//   Mzc::OperationPlusInt(best, "25");
//   int now = Mzc::ToInt(Mzc::ReceiveInt(best));
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "state/Mezcla.h"

namespace inward {

class Mzc {
public:
  // A new record holding `val` under `pass`, locked. Null when `val` or `pass` is "" or the
  // cipher fails (logged by DarMezcla).
  static MezclaPtr GenerateLock(std::string_view val, std::string_view pass);

  // Locks an unlocked record: checks, in this order, not locked, value not "", password not "",
  // encryption "". Returns `input`, or null (logged) when a check or the cipher fails.
  static MezclaPtr DarMezcla(const MezclaPtr& input);

  // Unlocks a locked record: checks encryption not "" and value "", then password not "".
  // Returns `key`, or null (logged) when a check fails or the cipher text does not decipher
  // under the record's pass phrase (the record then stays locked and unchanged).
  static MezclaPtr Tomar(const MezclaPtr& key);

  // Adds the decimal text `plus` to the locked value (32-bit wrap-around) and relocks.
  // Null and the record untouched when it is not locked; null with the record relocked unchanged
  // when the stored value or `plus` is not 32-bit decimal text.
  static MezclaPtr OperationPlusInt(const MezclaPtr& input, std::string_view plus);

  // Sets the locked value to the text `equals` as given (no parsing) and relocks. Null and the
  // record untouched when it is not locked or `equals` is "" (logged "ENCRYPTING - ENCRYPTION
  // MAIN VALUE MISSING"): an empty value could never be locked again.
  static MezclaPtr OperationEqualsInt(const MezclaPtr& input, std::string_view equals);

  // The plain value; the record is relocked with a new salt and IV. "0" when the record is not
  // locked or does not unlock (logged).
  static std::string ReceiveInt(const MezclaPtr& input);

  // Our helpers, not operations of the game's design:
  // The plain text of a locked record without changing it, or nullopt when it does not decipher.
  // Nothing is logged (the store's load check and inward-save use it).
  static std::optional<std::string> Peek(const Mezcla& record);
  // Parses 32-bit decimal text as .NET's int.Parse does with its default style: optional
  // surrounding white space, an optional sign, at least one ASCII digit, no overflow.
  static std::optional<std::int32_t> ParseInt(std::string_view text);
  // ParseInt, or 0 when the text is not an integer (what callers use to read a ReceiveInt).
  static std::int32_t ToInt(std::string_view text);
};

}  // namespace inward
