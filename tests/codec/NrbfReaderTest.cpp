// The stream reader against hand-built streams: what BinaryFormatter may legally write, and what a
// damaged or hostile file may hold. Mono-written streams are in fuzz/corpus/nrbf (committed).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/io/Files.h"
#include "codec/Nrbf.h"
#include "codec/NrbfJson.h"
#include "codec/text/Utf8.h"

namespace inward::nrbf {
namespace {

// Builds streams byte by byte.
struct Bytes {
  // The stream so far, passed straight to Read. Each method appends and returns the builder, so
  // calls chain in stream order. Nothing is checked, which lets a test write malformed records as
  // easily as good ones.
  std::vector<std::uint8_t> b;
  Bytes& U8(std::uint8_t v) {
    b.push_back(v);
    return *this;
  }
  Bytes& I32(std::int32_t v) {
    // Lowest byte first. The cast to unsigned comes before the shift so that negative values give
    // their two's complement bytes: -5 becomes FB FF FF FF.
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
    return *this;
  }
  Bytes& Str(std::string_view s) {
    // The length prefix counts bytes, not characters, in groups of seven bits, lowest first, with
    // the high bit set while more follow. A length of 300 gives AC 02.
    std::uint32_t n = static_cast<std::uint32_t>(s.size());
    while (n >= 0x80) {
      b.push_back(static_cast<std::uint8_t>(n | 0x80));
      n >>= 7;
    }
    b.push_back(static_cast<std::uint8_t>(n));
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
  // Record type 0, root id, header id, then major and minor version, 1.0 here. Tests that need
  // another type or version write the five values themselves.
  Bytes& Header(std::int32_t root = 1) { return U8(0).I32(root).I32(-1).I32(1).I32(0); }
  Bytes& Library(std::int32_t id, std::string_view name = "Lib") { return U8(12).I32(id).Str(name); }
  // ClassWithMembersAndTypes with members of type Object.
  Bytes& ObjectClass(std::int32_t id, std::string_view name, std::vector<std::string_view> members, std::int32_t library = 2) {
    U8(5).I32(id).Str(name).I32(static_cast<std::int32_t>(members.size()));
    for (auto m : members) Str(m);
    // All member names come first, then one type byte for each, then the library id. Type 2,
    // Object, adds no further data to the layout, so the bytes can simply be repeated.
    for (std::size_t i = 0; i < members.size(); ++i) U8(2);
    return I32(library);
  }
  Bytes& String(std::int32_t id, std::string_view s) { return U8(6).I32(id).Str(s); }
  Bytes& Ref(std::int32_t id) { return U8(9).I32(id); }
  Bytes& Null() { return U8(10); }
  Bytes& End() { return U8(11); }
};

// A file that cannot be read gives an empty vector, so a caller has to check the size before it
// relies on the content.
std::vector<std::uint8_t> CorpusFile(const std::string& name) {
  auto bytes = Files::ReadAll(std::string(INWARD_SOURCE_DIR) + "/fuzz/corpus/nrbf/" + name);
  return bytes ? *bytes : std::vector<std::uint8_t>{};
}

TEST(NrbfReaderTest, AcceptsWhatBinaryFormatterMayWrite) {
  // Forward reference to a string defined after the root, a backward reference to the same
  // string, a library record in the middle of member values, a typed primitive in an object
  // slot, a class without member types, and bytes after the message end.
  Bytes s;
  s.Header().Library(2).ObjectClass(1, "Box", {"later", "again", "number", "inner"});
  // String 3 is defined two lines down, so both references wait for it. In the number slot the
  // first 8 is the record type for a typed primitive and the second 8 is the type Int32.
  s.Ref(3).Ref(3).U8(8).U8(8).I32(-5);
  // Library 7 sits where the value of inner is due and must not use up that slot. Record 3 lists
  // member names without types, so the reader has to learn what x is from the record that follows,
  // string 5.
  s.Library(7, "Other").U8(3).I32(4).Str("Plain").I32(1).Str("x").I32(7).String(5, "in plain");
  s.String(3, "forward").End().U8(0xAB).U8(0xCD);
  Result<Value> root = Read(s.b);
  ASSERT_TRUE(root) << root.error;
  const ClassObject* box = root->AsClass();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->info->name, "Box");
  EXPECT_EQ(box->info->libraryName, "Lib");
  ASSERT_NE(box->Find("later")->AsString(), nullptr);
  EXPECT_EQ(*box->Find("later")->AsString(), "forward");
  // Compares the object pointers: equal text in two separate strings would not pass.
  EXPECT_EQ(box->Find("later")->GetObject(), box->Find("again")->GetObject()) << "references share one object";
  EXPECT_EQ(box->Find("number")->AsInt32(), -5);
  const ClassObject* plain = box->Find("inner")->AsClass();
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->info->libraryName, "Other");
  EXPECT_TRUE(plain->isValueType) << "a class record nested in another is a value type";
  EXPECT_EQ(*plain->values[0].AsString(), "in plain");
}

TEST(NrbfReaderTest, ResolvesClassWithIdRectangularArraysAndNullRuns) {
  Bytes s;
  s.Header().U8(16).I32(1).I32(6);  // object[6]
  // The six slots are filled by five records: two references, a run of two nulls, a reference and
  // a single null. Arrays and classes referred to here are defined after the root.
  s.Ref(2).Ref(3).U8(13).U8(2).Ref(4).Null();
  s.Library(9).ObjectClass(2, "P", {"v"}, 9).U8(8).U8(8).I32(1);
  s.U8(1).I32(3).I32(2).U8(8).U8(8).I32(2);  // ClassWithId: same layout as object 2
  // int[2,2], rectangular
  s.U8(7).I32(4).U8(2).I32(2).I32(2).I32(2).U8(0).U8(8).I32(1).I32(2).I32(3).I32(4);
  s.End();
  Result<Value> root = Read(s.b);
  ASSERT_TRUE(root) << root.error;
  const ArrayObject* items = root->AsArray();
  ASSERT_NE(items, nullptr);
  ASSERT_EQ(items->items.size(), 6u);
  EXPECT_EQ(items->items[0].AsClass()->info, items->items[1].AsClass()->info) << "ClassWithId shares the layout";
  EXPECT_EQ(items->items[1].AsClass()->values[0].AsInt32(), 2);
  EXPECT_TRUE(items->items[2].IsNull());
  EXPECT_TRUE(items->items[3].IsNull());
  const ArrayObject* grid = items->items[4].AsArray();
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->shape, ArrayShape::Rectangular);
  EXPECT_EQ(grid->lengths, (std::vector<std::int32_t>{2, 2}));
  // The elements are kept flat, so the 2 by 2 grid has items 0 to 3 and the last value written is
  // item 3.
  EXPECT_EQ(grid->items[3].AsInt32(), 4);
  EXPECT_TRUE(items->items[5].IsNull());
}

TEST(NrbfReaderTest, RefusesMalformedAndHostileStreams) {
  struct Case {
    const char* name;
    Bytes stream;
    // A fragment of the expected message, searched for rather than compared whole, because the
    // full text also carries the byte position.
    const char* error;
  };
  // The plain return type makes the lambda hand back a copy. Header returns a reference to the
  // temporary builder, which would dangle if it were passed on as it is.
  const auto header = [] { return Bytes().Header(); };
  std::vector<Case> cases;
  cases.push_back({"empty", Bytes(), "stream ends inside the stream header"});
  cases.push_back({"not a stream", Bytes().U8(7).I32(1).I32(-1).I32(1).I32(0), "not a BinaryFormatter stream"});
  cases.push_back({"version 2.0", Bytes().U8(0).I32(1).I32(-1).I32(2).I32(0).End(), "unsupported format version 2.0"});
  cases.push_back({"no message end", header().String(1, "x"), "no message end"});
  cases.push_back({"unknown record", header().U8(99), "unknown record type 99"});
  cases.push_back({"remoting call", header().U8(21), "unknown record type 21"});
  cases.push_back({"second header", header().Header(), "second stream header"});
  cases.push_back({"member record at top level", header().Ref(1), "outside an object"});
  // The header names object 1 as the root, but the one object in the stream has id 2.
  cases.push_back({"root never defined", header().String(2, "x").End(), "root object 1 is not in the stream"});
  cases.push_back({"duplicate id", header().String(1, "x").String(1, "y").End(), "object id 1 defined twice"});
  cases.push_back({"object id 0", header().String(0, "x").End(), "object id 0"});
  cases.push_back({"missing reference", header().U8(16).I32(1).I32(1).Ref(5).End(), "reference to object 5 that the stream never defines"});
  cases.push_back({"ClassWithId without metadata", header().U8(1).I32(1).I32(7).End(), "unknown metadata id 7"});
  cases.push_back({"unknown library", header().ObjectClass(1, "A", {"a"}, 3).Null().End(), "unknown library id 3"});
  cases.push_back({"duplicate library", header().Library(2).Library(2), "library id 2 defined twice"});
  cases.push_back({"negative array length", header().U8(15).I32(1).I32(-1).U8(8), "negative array length -1"});
  // The length claims 2^31 - 1 integers of four bytes each while a single one follows, so it must
  // be judged against the bytes left before anything is allocated for it.
  cases.push_back({"int array beyond the stream", header().U8(15).I32(1).I32(0x7fffffff).U8(8).I32(1), "exceeds the stream"});
  cases.push_back({"bool array beyond the stream", header().U8(15).I32(1).I32(100).U8(1).U8(1), "exceeds the stream"});
  // A run record spends five bytes on any number of nulls, so the bytes left say little about how
  // many slots an object array may have. The refusal comes from a limit tied to the stream's size
  // instead.
  cases.push_back({"one null run for 2^31 slots",
                   header().U8(16).I32(1).I32(0x7fffffff).U8(14).I32(0x7fffffff).End(), "more values than its size allows"});
  // 0x10000 times 0x10000 is 2^32, which is 0 in 32 bits. A product formed that narrowly would
  // pass for an empty array.
  cases.push_back({"rectangular lengths overflow", header().U8(7).I32(1).U8(2).I32(2).I32(0x10000).I32(0x10000).U8(2),
                   "more values than the stream's size allows"});
  cases.push_back({"null run overruns", header().U8(16).I32(1).I32(2).U8(13).U8(3).End(), "run of 3 nulls overruns"});
  cases.push_back({"empty null run", header().U8(16).I32(1).I32(2).U8(13).U8(0), "empty null run"});
  cases.push_back({"member count beyond the stream", header().U8(4).I32(1).Str("S").I32(0x7ffffff0), "member count 2147483632 exceeds"});
  cases.push_back({"unknown member type", header().U8(4).I32(1).Str("S").I32(1).Str("m").U8(8), "unknown member type 8"});
  cases.push_back({"unknown primitive type", header().U8(15).I32(1).I32(1).U8(4), "unknown primitive type 4"});
  cases.push_back({"String as a primitive", header().U8(15).I32(1).I32(1).U8(18), "unknown primitive type 18"});
  cases.push_back({"bad array shape", header().U8(7).I32(1).U8(6), "unknown array shape 6"});
  // Shape 0 is a single-dimension array, which allows no rank but 1.
  cases.push_back({"bad array rank", header().U8(7).I32(1).U8(0).I32(2), "bad array rank 2"});
  // Five groups of seven bits already cover a 32-bit length, yet the fifth byte still announces a
  // sixth.
  cases.push_back({"length prefix of six bytes", header().U8(6).I32(1).U8(0xff).U8(0xff).U8(0xff).U8(0xff).U8(0xff).U8(0x01),
                   "bad length prefix"});
  // The prefix 90 4E decodes to 16 + 78 * 128 = 10000, and no text follows.
  cases.push_back({"string beyond the stream", header().U8(6).I32(1).U8(0x90).U8(0x4e), "of 10000 bytes"});
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Result<Value> root = Read(c.stream.b);
    ASSERT_FALSE(root);
    EXPECT_NE(root.error.find(c.error), std::string::npos) << root.error;
    // rfind from position 0 can match at the start alone, so this demands that the message begin
    // with its location.
    EXPECT_EQ(root.error.rfind("at byte ", 0), 0u) << root.error;
  }
}

TEST(NrbfReaderTest, RefusesLoopsDeepNestingAndExpansionBombs) {
  {
    // object[] holding itself: legal .NET, but none of our records can loop.
    Bytes s;
    // The one slot of array 1 refers to array 1, so a walk that follows references would not end.
    s.Header().U8(16).I32(1).I32(1).Ref(1).End();
    Result<Value> root = Read(s.b);
    ASSERT_FALSE(root);
    EXPECT_NE(root.error.find("reference loop"), std::string::npos) << root.error;
  }
  {
    // 100 value types nested inline.
    Bytes s;
    // Value types carry negative ids here, so the root is -1. The member n is declared with type
    // 4, a class of a named library, which is N itself.
    s.Header(-1).Library(2);
    s.U8(5).I32(-1).Str("N").I32(1).Str("n").U8(4).Str("N").I32(2).I32(2);
    // Each record reuses the layout of object -1 and stands as the member value of the one before,
    // so 99 more make 100 levels. The null after the loop closes the innermost.
    for (int i = 2; i <= 100; ++i) s.U8(1).I32(-i).I32(-1);
    s.Null().End();
    Result<Value> root = Read(s.b);
    ASSERT_FALSE(root);
    EXPECT_NE(root.error.find("nested deeper than 64"), std::string::npos) << root.error;
  }
  {
    // A chain of 100 arrays through references.
    Bytes s;
    s.Header();
    // The arrays lie side by side in the stream and array 100 refers to the string 101. The depth
    // appears once references are followed, so counting nested records while parsing would miss
    // it.
    for (int i = 1; i <= 100; ++i) s.U8(16).I32(i).I32(1).Ref(i + 1);
    s.String(101, "end").End();
    Result<Value> root = Read(s.b);
    ASSERT_FALSE(root);
    EXPECT_NE(root.error.find("nested deeper than 64"), std::string::npos) << root.error;
  }
  {
    // Six levels of 64 references to the next level: 64^6 slots for anyone walking it as a tree.
    Bytes s;
    s.Header();
    // The stream holds 6 * 64 = 384 references in about 2 kB, and no path is deeper than seven
    // objects, so a depth limit does not catch it. As a tree it has some 68.7 billion leaves.
    for (int level = 1; level <= 6; ++level) {
      s.U8(16).I32(level).I32(64);
      for (int k = 0; k < 64; ++k) s.Ref(level + 1);
    }
    s.String(7, "leaf").End();
    Result<Value> root = Read(s.b);
    ASSERT_FALSE(root);
    EXPECT_NE(root.error.find("expands far beyond"), std::string::npos) << root.error;
  }
}

TEST(NrbfReaderTest, EveryTruncationOfAMonoStreamFails) {
  const std::vector<std::uint8_t> full = CorpusFile("layout_probe.bin");
  ASSERT_GT(full.size(), 1000u);
  // The whole stream must read first; otherwise the refusals below would prove nothing about the
  // cut.
  ASSERT_TRUE(Read(full));
  for (std::size_t n = 0; n < full.size(); ++n) {
    Result<Value> root = Read(std::span(full).first(n));
    ASSERT_FALSE(root) << "prefix of " << n << " bytes";
    // Either the cut is met, or a count read before it already claims more than is left.
    ASSERT_TRUE(root.error.find("stream ends") != std::string::npos || root.error.find("exceeds the stream") != std::string::npos)
        << n << ": " << root.error;
  }
}

TEST(NrbfReaderTest, MutatedStreamsNeverCrash) {
  // Replayable: the seed is in the failure message.
  const unsigned seed = 20240611;
  std::mt19937 rng(seed);
  const std::vector<std::string> names = {"layout_probe.bin", "optidat.mzc", "stored_data.infovalues", "templates.bin", "SomeInfo.filedat"};
  int accepted = 0;
  for (const auto& name : names) {
    const std::vector<std::uint8_t> original = CorpusFile(name);
    // An empty file would make the modulo by bytes.size() below divide by zero.
    ASSERT_FALSE(original.empty()) << name;
    for (int round = 0; round < 400; ++round) {
      SCOPED_TRACE(name + " seed " + std::to_string(seed) + " round " + std::to_string(round));
      std::vector<std::uint8_t> bytes = original;
      const int edits = 1 + static_cast<int>(rng() % 4);
      for (int e = 0; e < edits; ++e) {
        // The position is drawn anew for each edit because an erase makes the vector shorter.
        const std::size_t at = rng() % bytes.size();
        // Overwrites a byte, flips one bit, or deletes a byte, which shifts all that follows and
        // so upsets lengths and record borders.
        switch (rng() % 3) {
          case 0: bytes[at] = static_cast<std::uint8_t>(rng()); break;
          case 1: bytes[at] ^= static_cast<std::uint8_t>(1u << (rng() % 8)); break;
          default: bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at)); break;
        }
      }
      Result<Value> root = Read(bytes);
      if (!root) {
        EXPECT_FALSE(root.error.empty());
        continue;
      }
      // Counted so that the end of the test can tell whether the write and read-back steps ran at
      // all.
      ++accepted;
      // Whatever the reader accepts, the writer lays out or refuses cleanly, and what it writes
      // reads back (unless packing single nulls into runs took it over the slot budget).
      if (auto written = Write(*root)) {
        Result<Value> again = Read(*written);
        EXPECT_TRUE(again || again.error.find("more values than") != std::string::npos) << again.error;
      }
      (void)ToJson(*root).dump();
    }
  }
  EXPECT_GT(accepted, 0) << "some mutations (in values, not structure) should still read";
}

TEST(NrbfReaderTest, IllFormedTextBecomesReplacementCharacters) {
  struct Case {
    std::string in, out;
  };
  // U+FFFD in UTF-8, three bytes long, so a sanitized text can be longer than its source: the
  // three bytes of a, FF, b become five.
  const std::string r = "\xEF\xBF\xBD";
  const std::vector<Case> cases = {
      {"plain", "plain"},
      {"\xC3\xA9\xE2\x98\x83\xF0\x9F\x8E\xB2", "\xC3\xA9\xE2\x98\x83\xF0\x9F\x8E\xB2"},
      {"a\xFF" "b", "a" + r + "b"},
      {"\xC0\xAF", r + r},                  // overlong
      {"\xED\xA0\x80", r + r},              // UTF-16 surrogate: .NET replaces ED A0 as one
      {"\xF4\x90\x80\x80", r + r + r},      // beyond U+10FFFF: F4 90 as one
      {"x\xE2\x98", "x" + r},               // cut short
      {"\xE2\x98x", r + "x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(text::SanitizeUtf8(c.in), c.out);
    // Text is valid exactly when sanitizing leaves it unchanged, which keeps the two functions in
    // agreement for each case.
    EXPECT_EQ(text::IsValidUtf8(c.in), c.in == c.out);
    // The same through a stream's string record.
    Bytes s;
    // The raw text goes in, so the length prefix counts the bytes before replacement. The reader
    // must advance by that count, not by the length of the result, to find the end record.
    s.Header().String(1, c.in).End();
    Result<Value> root = Read(s.b);
    // Ill-formed text does not refuse the stream; the reader replaces the bad bytes and goes on.
    ASSERT_TRUE(root) << root.error;
    EXPECT_EQ(*root->AsString(), c.out);
  }
}

}  // namespace
}  // namespace inward::nrbf
