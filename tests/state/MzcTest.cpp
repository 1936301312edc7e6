/*
 * Exercises counters kept as encrypted text: GenerateLock makes a record, and ReceiveInt and the
 * two operations unlock it, read or change it, and lock it again with the pass phrase stored in
 * the record. They work on the one shared object, so a test holds on to its pointer and reads the
 * outcome through ReceiveInt or compares the whole record. A failure shows as a null result, or as
 * "0" from ReceiveInt, and the tests that look at the log set up a LogCapture before the call.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <string>

#include "platform/io/Debug.h"
#include "codec/StringCipher.h"
#include "state/Mzc.h"

namespace inward {
namespace {

constexpr const char* kPass = "Qvy8GZwNHmKc_HvVtmcYS";

// Locked takes three things at once: the flag, no plain value, and some cipher text. A record with
// the flag set but neither text does not count as locked.
bool IsLocked(const Mezcla& m) { return m.isEncrypted && m.value.empty() && !m.encryption.empty(); }

TEST(MzcTest, EveryIntegerLocksToA128CharacterTextThatReadsBack) {
  for (const char* value : {"0", "7", "-1", "2147483647", "-2147483648"}) {
    SCOPED_TRACE(value);
    MezclaPtr lock = Mzc::GenerateLock(value, kPass);
    ASSERT_TRUE(lock);
    EXPECT_TRUE(IsLocked(*lock));
    EXPECT_EQ(lock->password, kPass);
    // The length does not follow the value: "0" has 1 character and "-2147483648" has 11, yet both
    // are padded to the same size.
    EXPECT_EQ(lock->encryption.size(), 128u);
    EXPECT_EQ(StringCipher::Decrypt(lock->encryption, kPass).value_or("?"), value);
    // No pass phrase is handed over here, so the read depends on the one kept in the record.
    EXPECT_EQ(Mzc::ReceiveInt(lock), value);
  }
}

TEST(MzcTest, ReadingRelocksWithNewSaltAndIvButTheSameValue) {
  MezclaPtr lock = Mzc::GenerateLock("42", kPass);
  // A copy is needed: ReceiveInt replaces the text inside this same record, so a reference would
  // end up compared with itself.
  const std::string first = lock->encryption;
  EXPECT_EQ(Mzc::ReceiveInt(lock), "42");
  const std::string second = lock->encryption;
  EXPECT_EQ(Mzc::ReceiveInt(lock), "42");
  EXPECT_NE(first, second);
  EXPECT_NE(second, lock->encryption);
  EXPECT_TRUE(IsLocked(*lock));
}

TEST(MzcTest, OperationsChangeTheSameObjectInPlace) {
  MezclaPtr lock = Mzc::GenerateLock("2", kPass);
  MezclaPtr alias = lock;
  // 2 + -3 = -1 is then read through the alias, which shows that the change reached the shared
  // record and not a new one.
  EXPECT_EQ(Mzc::OperationPlusInt(lock, "-3").get(), lock.get());
  EXPECT_EQ(Mzc::ReceiveInt(alias), "-1");
  EXPECT_EQ(Mzc::OperationEqualsInt(lock, "120").get(), lock.get());
  EXPECT_EQ(Mzc::ReceiveInt(alias), "120");
}

TEST(MzcTest, PlusIntAddsWithWrapAroundAndRefusesNonIntegers) {
  struct Case {
    const char* start;
    const char* plus;
    const char* expected;  // nullptr: refused, value unchanged
  };
  // Sums wrap by 2^32: 2147483647 + 1 = 2147483648, less 4294967296, gives -2147483648. The sum is
  // stored in plain digits, so inputs such as " 7 " or "-0" leave no trace of their spelling.
  const Case cases[] = {
      {"2", "-3", "-1"},
      {"2147483647", "1", "-2147483648"},
      {"-2147483648", "-1", "2147483647"},
      {"0", "+5", "5"},
      {"10", " 7 ", "17"},
      {"-0", "0", "0"},
      {"5", "abc", nullptr},
      {"5", "", nullptr},
      {"5", "2147483648", nullptr},  // does not fit: .NET's int.Parse refuses it too
      {"5", "1.5", nullptr},
      {"5", "1,000", nullptr},
      {"abc", "1", nullptr},  // a stored text that is no integer (OperationEqualsInt takes any text)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " + " + c.plus);
    MezclaPtr lock = Mzc::GenerateLock(c.start, kPass);
    LogCapture log;
    MezclaPtr result = Mzc::OperationPlusInt(lock, c.plus);
    // Checked for refusals too: an update that gives up must still leave the record locked.
    EXPECT_TRUE(IsLocked(*lock));
    if (c.expected) {
      EXPECT_EQ(result.get(), lock.get());
      EXPECT_EQ(Mzc::ReceiveInt(lock), c.expected);
    } else {
      EXPECT_FALSE(result);
      EXPECT_TRUE(log.Contains("MUST BE 32-BIT INTEGERS"));
      // For the start "abc" this gives "abc" back, as ReceiveInt hands out the stored text without
      // parsing it.
      EXPECT_EQ(Mzc::ReceiveInt(lock), c.start);
    }
  }
}

TEST(MzcTest, EqualsIntStoresTheTextUnparsed) {
  MezclaPtr lock = Mzc::GenerateLock("0", kPass);
  Mzc::OperationEqualsInt(lock, "007");
  EXPECT_EQ(Mzc::ReceiveInt(lock), "007");
  EXPECT_EQ(Mzc::ToInt(Mzc::ReceiveInt(lock)), 7);
}

// The design leaves the record unlocked with an empty value here, after which no operation can
// lock it again and the counter is lost for good; we refuse the empty text up front instead.
TEST(MzcTest, EqualsIntWithEmptyTextKeepsTheOldValueLocked) {
  MezclaPtr lock = Mzc::GenerateLock("33", kPass);
  LogCapture log;
  EXPECT_FALSE(Mzc::OperationEqualsInt(lock, ""));
  EXPECT_TRUE(log.Contains("ENCRYPTING - ENCRYPTION MAIN VALUE MISSING"));
  EXPECT_TRUE(IsLocked(*lock));
  EXPECT_EQ(Mzc::ReceiveInt(lock), "33");
}

TEST(MzcTest, LockFailuresAreCheckedInOrderAndLeaveTheRecordAsItWas) {
  struct Case {
    const char* name;
    // The fields are given in the order isEncrypted, value, encryption, password.
    Mezcla record;
    const char* message;
  };
  // Two rows break two rules at once so that the message proves the order of the checks. The
  // second lacks both value and pass phrase but reports the value; the third lacks a pass phrase
  // and has cipher text left over but reports the pass phrase.
  const Case cases[] = {
      {"already locked", {true, "1", "", "p"}, "ENCRYPTING - THIS VALUE MUST BE NOT ENCRYPTED"},
      {"no value (and no pass)", {false, "", "", ""}, "ENCRYPTING - ENCRYPTION MAIN VALUE MISSING"},
      {"no pass phrase", {false, "1", "x", ""}, "ENCRYPTING - ENCRYPTION PASSWORD MISSING"},
      {"cipher text left over", {false, "1", "x", "p"}, "ENCRYPTING - ENCRYPTION ENCRYPT VALUE MUST BE EMPTY"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto record = std::make_shared<Mezcla>(c.record);
    LogCapture log;
    EXPECT_FALSE(Mzc::DarMezcla(record));
    // Exactly one entry means the checks stop at the first broken rule. The assertion also guards
    // the indexing below.
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, LogLevel::Error);
    EXPECT_EQ(log.Entries()[0].message, c.message);
    EXPECT_EQ(*record, c.record);
  }
  LogCapture log;
  EXPECT_FALSE(Mzc::GenerateLock("", kPass));
  EXPECT_FALSE(Mzc::GenerateLock("0", ""));
  EXPECT_TRUE(log.Contains("ENCRYPTING - ENCRYPTION MAIN VALUE MISSING"));
  EXPECT_TRUE(log.Contains("ENCRYPTING - ENCRYPTION PASSWORD MISSING"));
}

// A lock text made with a fixed salt and IV, so that a tampered copy fails the same way every run
// (a random one would pass the padding check once in about 256 runs).
std::string FixedText(const char* value, const char* pass) {
  std::array<std::uint8_t, 32> salt{}, iv{};
  // The comma joins both assignments into one loop body. The last values are 31 * 7 + 1 = 218 and
  // 255 - 31 * 3 = 162, so each fits in a byte.
  for (std::size_t i = 0; i < 32; ++i) salt[i] = static_cast<std::uint8_t>(i * 7 + 1), iv[i] = static_cast<std::uint8_t>(255 - i * 3);
  return StringCipher::EncryptWith(value, pass, salt, iv);
}

TEST(MzcTest, UnlockFailuresLeaveTheRecordAsItWas) {
  auto good = std::make_shared<Mezcla>(Mezcla{true, "", FixedText("9", kPass), kPass});
  std::string tampered = good->encryption;
  // Choosing between two letters by what stands there guarantees a real change and keeps the
  // length.
  tampered[100] = tampered[100] == 'A' ? 'B' : 'A';  // inside the last cipher block
  struct Case {
    const char* name;
    Mezcla record;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {"no cipher text", {true, "", "", kPass}, {"DECRYPTING - COULDN'T DECRYPT", "key.encryption = ", "key.value = "}},
      {"value beside the cipher text", {true, "3", good->encryption, kPass},
       {"DECRYPTING - COULDN'T DECRYPT", "key.encryption = " + good->encryption, "key.value = 3"}},
      {"no pass phrase", {true, "", good->encryption, ""}, {"DECRYPTING - ENCRYPTION PASSWORD MISSING"}},
      {"altered cipher text", {true, "", tampered, kPass}, {"DECRYPTING - COULDN'T DECRYPT", "key.encryption = " + tampered, "key.value = "}},
      {"another pass phrase", {true, "", good->encryption, "tQfDZcBOCbVebUvpp3_TAGpK"}, {"DECRYPTING - COULDN'T DECRYPT"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto record = std::make_shared<Mezcla>(c.record);
    LogCapture log;
    EXPECT_FALSE(Mzc::Tomar(record));
    // More entries may follow, so the listed messages are compared by position with just the start
    // of the log.
    ASSERT_GE(log.Entries().size(), c.messages.size());
    for (std::size_t i = 0; i < c.messages.size(); ++i) EXPECT_EQ(log.Entries()[i].message, c.messages[i]);
    EXPECT_EQ(*record, c.record);
  }
  // A value that cannot be unlocked reads as "0" and is not changed by an update.
  auto broken = std::make_shared<Mezcla>(Mezcla{true, "", tampered, kPass});
  LogCapture log;
  EXPECT_EQ(Mzc::ReceiveInt(broken), "0");
  // The "0" shown for a broken value must not enter a sum: 0 + 1 would store "1" over cipher text
  // that might still matter.
  EXPECT_FALSE(Mzc::OperationPlusInt(broken, "1"));
  EXPECT_EQ(broken->encryption, tampered);
}

TEST(MzcTest, OperationsOnAnUnlockedRecordAreRefusedUntouched) {
  const Mezcla open{false, "5", "", kPass};
  for (int op = 0; op < 3; ++op) {
    SCOPED_TRACE(op);
    auto record = std::make_shared<Mezcla>(open);
    LogCapture log;
    if (op == 0) {
      EXPECT_FALSE(Mzc::OperationPlusInt(record, "1"));
    } else if (op == 1) {
      EXPECT_FALSE(Mzc::OperationEqualsInt(record, "1"));
    } else {
      EXPECT_EQ(Mzc::ReceiveInt(record), "0");
    }
    EXPECT_TRUE(log.Contains("VALUE MUST BE ENCRYPTED (USE GENERATE LOCK)"));
    EXPECT_EQ(*record, open);
  }
  LogCapture log;
  EXPECT_EQ(Mzc::ReceiveInt(nullptr), "0");
  EXPECT_FALSE(Mzc::OperationPlusInt(nullptr, "1"));
  // One entry from each of the two calls on null above.
  EXPECT_EQ(log.Count("VALUE MUST BE ENCRYPTED (USE GENERATE LOCK)"), 2);
}

TEST(MzcTest, ParseIntFollowsDotNetIntParse) {
  struct Case {
    const char* text;
    std::optional<std::int32_t> expected;
  };
  // Empty braces stand for a refusal. Blanks, tabs and line ends around a number pass but a blank
  // inside it does not, and the 20-digit text would overflow even a 64-bit integer.
  const Case cases[] = {
      {"0", 0},           {"-0", 0},           {"+12", 12},      {" \t42\n", 42},           {"0007", 7},
      {"2147483647", INT_MAX}, {"-2147483648", INT_MIN}, {"2147483648", {}}, {"-2147483649", {}},
      {"99999999999999999999", {}}, {"", {}},   {" ", {}},        {"-", {}},                 {"+-1", {}},
      {"1 2", {}},        {"0x10", {}},        {"1e3", {}},      {"\xD9\xA1", {}} /* Arabic-Indic one */,
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Mzc::ParseInt(c.text), c.expected);
  }
}

}  // namespace
}  // namespace inward
