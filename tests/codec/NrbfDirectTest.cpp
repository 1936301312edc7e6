// Decode's shortcut from bytes straight to records against the generic path (stream -> value
// graph -> records): on the Mono-written corpus, our own streams and a table of truncated and
// mutated streams, both must give the same records or the same refusal, and the shortcut must
// never accept what the generic path refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "dotnet/PeerFixture.h"
#include "platform/io/Files.h"
#include "codec/Nrbf.h"
#include "state/Mezcla.h"
#include "state/SerializableIntListDouble.h"
#include "state/SomeInfo.h"
#include "state/Storing_File.h"

namespace inward::nrbf {
namespace {

using peer::Storing_File;

constexpr std::string_view kLibrary = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

struct Tally {
  int direct = 0;   // streams the shortcut took
  int checked = 0;  // streams compared
};

// Equal records, or records whose bytes are equal: the game's own records compare floats by
// value, so a NaN (the fixture has one) is never equal to itself.
template <class T>
bool Same(const T& a, const T& b) {
  return a == b || Encode(a, kLibrary) == Encode(b, kLibrary);
}

template <class T>
void ExpectSame(std::span<const std::uint8_t> bytes, Tally& tally) {
  ++tally.checked;
  const Result<T> generic = DecodeGeneric<T>(bytes);
  const std::optional<T> direct = detail::DecodeDirect<T>(bytes);
  if (direct) {
    ++tally.direct;
    ASSERT_TRUE(generic) << "shortcut accepted what the generic path refuses: " << generic.error;
    EXPECT_TRUE(Same(*direct, *generic));
  }
  const Result<T> decoded = Decode<T>(bytes);
  ASSERT_EQ(static_cast<bool>(decoded), static_cast<bool>(generic)) << decoded.error << " / " << generic.error;
  EXPECT_EQ(decoded.error, generic.error);
  if (decoded) {
    EXPECT_TRUE(Same(*decoded, *generic));
  }
}

void ExpectSameAsEveryType(std::span<const std::uint8_t> bytes, Tally& tally) {
  ExpectSame<NetList<Storing_File>>(bytes, tally);
  ExpectSame<NetList<peer::Mezcla>>(bytes, tally);
  ExpectSame<NetList<std::string>>(bytes, tally);
  ExpectSame<peer::SomeInfo>(bytes, tally);
  ExpectSame<peer::UnlockedThings>(bytes, tally);
  ExpectSame<std::vector<std::optional<peer::BricksBlock>>>(bytes, tally);
  ExpectSame<peer::SerializableIntListDouble>(bytes, tally);
  ExpectSame<std::vector<std::int32_t>>(bytes, tally);
  // The game's own records, whose Nullable members keep a null they read.
  ExpectSame<NetList<inward::Storing_File>>(bytes, tally);
  ExpectSame<NetList<inward::Mezcla>>(bytes, tally);
  ExpectSame<NetList<Nullable<std::string>>>(bytes, tally);
  ExpectSame<inward::SomeInfo>(bytes, tally);
  ExpectSame<inward::SerializableIntListDouble>(bytes, tally);
}

// The game's records with a null in every Nullable slot they have.
NetList<inward::Storing_File> NullStore() {
  NetList<inward::Storing_File> list;
  inward::Storing_File f;
  f.codename = "strmv", f.part = Nullable<inward::Storing_File_Part>::Null(), list.Add(f);
  f = {}, f.codename = Nullable<std::string>::Null(), f.part.int_value = 4, list.Add(f);
  f = {}, f.codename = "strings", f.part.array_string_value = std::vector<std::optional<std::string>>{std::nullopt, "a"}, list.Add(f);
  return list;
}

// A store with every kind of slot: strings, floats, ints, bools, arrays of each (null entries
// and runs included), absent arrays, and unused list capacity.
NetList<Storing_File> SmallStore() {
  NetList<Storing_File> list;
  Storing_File f;
  f.codename = "strmv", f.part.int_value = 10, list.Add(f);
  f = {}, f.codename = "wrldTknA", f.part.bool_value = true, f.part.float_value = -0.5f, list.Add(f);
  f = {}, f.codename = "colors_storing", f.part.array_bool_value = std::vector<bool>{true, false, true}, list.Add(f);
  f = {}, f.codename = "text", f.part.string_value = "Gr\xC3\xBC\xC3\x9F" "e", list.Add(f);
  f = {}, f.codename = "arrays";
  f.part.array_float_value = std::vector<float>{1.5f, -0.f};
  f.part.array_int_value = std::vector<std::int32_t>{-1, 7};
  f.part.array_string_value = std::vector<std::optional<std::string>>{"one", std::nullopt, std::nullopt, std::nullopt, "two"};
  list.Add(f);
  return list;
}

TEST(NrbfDirectTest, CorpusAndOwnStreamsDecodeAlikeBothWays) {
  Tally tally;
  const std::filesystem::path corpus = std::filesystem::path(INWARD_SOURCE_DIR) / "fuzz" / "corpus" / "nrbf";
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    SCOPED_TRACE(entry.path().filename().string());
    const auto bytes = Files::ReadAll(entry.path().string());
    ASSERT_TRUE(bytes);
    ++files;
    ExpectSameAsEveryType(*bytes, tally);
  }
  EXPECT_GT(files, 10);
  const int corpusDirect = tally.direct;
  EXPECT_GT(corpusDirect, 0) << "no Mono-written stream took the shortcut";

  peer::ForEachRecordFile([&](const std::string& name, const auto& value) {
    SCOPED_TRACE(name);
    const auto bytes = Encode(value, kLibrary);
    ExpectSameAsEveryType(bytes, tally);
    using T = std::remove_cvref_t<decltype(value)>;
    ExpectSame<T>(bytes, tally);
  });
  for (const auto& store : {SmallStore(), peer::NamedValues(), NetList<Storing_File>{}}) {
    ExpectSameAsEveryType(Encode(store, kLibrary), tally);
  }
  ExpectSameAsEveryType(Encode(NullStore(), kLibrary), tally);
  NetList<inward::Mezcla> locks;
  locks.Add({true, Nullable<std::string>::Null(), "text", "pass"});
  locks.Add({false, "5", Nullable<std::string>::Null(), Nullable<std::string>::Null()});
  ExpectSameAsEveryType(Encode(locks, kLibrary), tally);
  NetList<Nullable<std::string>> names;
  names.Add(Nullable<std::string>::Null());
  names.Add("Tut");
  ExpectSameAsEveryType(Encode(names, kLibrary), tally);
  inward::SomeInfo info;
  info.interModes = Nullable<NetList<std::int32_t>>::Null();
  ExpectSameAsEveryType(Encode(info, kLibrary), tally);
  EXPECT_GT(tally.direct, corpusDirect);
}

TEST(NrbfDirectTest, TheStoreLayoutTakesTheShortcut) {
  NetList<Storing_File> store = SmallStore();
  for (int i = 0; i < 40; ++i) {
    Storing_File f;
    f.codename = "extraNamedValue" + std::to_string(i);
    f.part.int_value = i;
    store.Add(f);
  }
  const auto bytes = Encode(store, kLibrary);
  const std::optional<NetList<Storing_File>> direct = detail::DecodeDirect<NetList<Storing_File>>(bytes);
  ASSERT_TRUE(direct);
  EXPECT_TRUE(*direct == store);
}

// Every truncation, and every byte set to a handful of values (plus seeded random ones), of a
// store stream and of a Mono-written one.
TEST(NrbfDirectTest, TruncatedAndMutatedStreamsDecodeAlikeBothWays) {
  std::vector<std::vector<std::uint8_t>> bases{Encode(SmallStore(), kLibrary), Encode(NullStore(), kLibrary)};
  const auto mono = Files::ReadAll(std::string(INWARD_SOURCE_DIR) + "/fuzz/corpus/nrbf/SFile3.filedat");
  ASSERT_TRUE(mono);
  bases.emplace_back(mono->begin(), mono->end());
  std::mt19937 random(20261223);
  Tally tally;
  for (const auto& base : bases) {
    for (std::size_t n = 0; n < base.size(); ++n) {
      ExpectSame<NetList<Storing_File>>(std::span(base.data(), n), tally);
      ExpectSame<NetList<inward::Storing_File>>(std::span(base.data(), n), tally);
    }
    for (std::size_t i = 0; i < base.size(); ++i) {
      const std::uint8_t b = base[i];
      for (std::uint8_t v : {std::uint8_t{0}, std::uint8_t{0xFF}, std::uint8_t(b + 1), std::uint8_t(b - 1),
                             std::uint8_t(b ^ 0x80), static_cast<std::uint8_t>(random())}) {
        if (v == b) continue;
        std::vector<std::uint8_t> mutated = base;
        mutated[i] = v;
        SCOPED_TRACE("byte " + std::to_string(i) + " = " + std::to_string(v));
        ExpectSame<NetList<Storing_File>>(mutated, tally);
        ExpectSame<NetList<inward::Storing_File>>(mutated, tally);
        if (HasFatalFailure()) return;
      }
    }
  }
  EXPECT_GT(tally.direct, 0);
  EXPECT_LT(tally.direct, tally.checked);
}

}  // namespace
}  // namespace inward::nrbf
