#pragma once
// Internal to the codec; may change. The wire rules of [MS-NRBF] that every path shares, so each
// lives in one place: the record-type bytes and primitive sizes, and a byte reader and a byte
// writer for little-endian integers and floats, LengthPrefixedString (a 7-bit-encoded length of
// at most 5 bytes, below 2^31, never beyond the bytes left), null runs and the stream's frame.
// The generic reader (NrbfReader) and the typed shortcut (NrbfDirectReader.h) read through
// WireReader; the generic writer (NrbfWriter) and the typed one (NrbfDirectWriter.h) write
// through WireWriter. Header-only: these are the codec's innermost loops.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "codec/NrbfValue.h"
#include "codec/text/Utf8.h"

namespace inward::nrbf::detail {

enum class RecordType : std::uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
};

// Bytes of a fixed-size primitive; 0 for the variable ones (Char: 1 to 4 UTF-8 bytes, Decimal:
// a length-prefixed text).
constexpr std::size_t PrimitiveSize(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte: return 1;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16: return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single: return 4;
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::Double:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime: return 8;
    case PrimitiveType::Char:
    case PrimitiveType::Decimal: return 0;
  }
  return 0;
}

constexpr bool IsValidPrimitiveCode(std::uint8_t code) { return code >= 1 && code <= 16 && code != 4; }
constexpr bool IsValidBinaryTypeCode(std::uint8_t code) { return code <= 7; }  // Primitive .. PrimitiveArray

// The runtime library that system classes live in, as .NET names it inside generic type names.
inline constexpr const char* kCoreLibrary =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

// Why the last read failed, for readers that report it (the typed shortcut only gives up).
enum class WireError : std::uint8_t {
  None,
  Truncated,        // fewer bytes left than the value needs
  BadLengthPrefix,  // a length prefix longer than 5 bytes or not below 2^31
  TextTooLong,      // a length beyond the bytes left (`textLength` holds it)
  Negative,         // a count below zero (`negative` holds it)
  EmptyNullRun,     // a null run of 0
};

// Reads untrusted bytes: every read checks what is left first and fails without moving on.
class WireReader {
public:
  explicit WireReader(std::span<const std::uint8_t> bytes) : data(bytes.data()), size(bytes.size()) {}

  std::size_t Size() const { return size; }
  std::size_t Position() const { return pos; }
  std::size_t Left() const { return size - pos; }
  const std::uint8_t* At(std::size_t offset) const { return data + offset; }
  void Skip(std::size_t n) { pos += n; }  // after a check of Left()

  bool Byte(std::uint8_t& out) {
    if (pos >= size) return Failed(WireError::Truncated);
    out = data[pos++];
    return true;
  }
  // `n` (at most 8) bytes, little-endian.
  bool Bits(std::size_t n, std::uint64_t& out) {
    if (Left() < n) return Failed(WireError::Truncated);
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < n; ++i) v |= static_cast<std::uint64_t>(data[pos + i]) << (8 * i);
    pos += n;
    out = v;
    return true;
  }
  bool Bits32(std::uint32_t& out) {
    if (Left() < 4) return Failed(WireError::Truncated);
    out = std::uint32_t{data[pos]} | std::uint32_t{data[pos + 1]} << 8 | std::uint32_t{data[pos + 2]} << 16 |
          std::uint32_t{data[pos + 3]} << 24;
    pos += 4;
    return true;
  }
  bool Peek32(std::int32_t& out) const {
    if (Left() < 4) return false;
    out = static_cast<std::int32_t>(std::uint32_t{data[pos]} | std::uint32_t{data[pos + 1]} << 8 |
                                    std::uint32_t{data[pos + 2]} << 16 | std::uint32_t{data[pos + 3]} << 24);
    return true;
  }
  bool Int32(std::int32_t& out) {
    std::uint32_t v;
    if (!Bits32(v)) return false;
    out = static_cast<std::int32_t>(v);
    return true;
  }
  // A length or count: an Int32 that must not be negative.
  bool Count(std::int32_t& out) {
    if (!Int32(out)) return false;
    if (out < 0) {
      negative = out;
      return Failed(WireError::Negative);
    }
    return true;
  }

  // A LengthPrefixedString's raw bytes (what they hold as text is the caller's to judge).
  bool Text(std::string_view& out) {
    std::uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
      std::uint8_t b;
      if (!Byte(b)) return false;
      if (shift == 28 && b > 0x07) return Failed(WireError::BadLengthPrefix);
      length |= static_cast<std::uint32_t>(b & 0x7F) << shift;
      if (!(b & 0x80)) break;
      if (shift == 28) return Failed(WireError::BadLengthPrefix);
    }
    if (length > Left()) {
      textLength = length;
      return Failed(WireError::TextTooLong);
    }
    out = std::string_view(reinterpret_cast<const char*>(data + pos), length);
    pos += length;
    return true;
  }

  // SerializationHeaderRecord after its record type byte: the root's id and the format version
  // (the header id is of no use: BinaryFormatter writes no headers).
  bool StreamHeader(std::int32_t& rootId, std::int32_t& major, std::int32_t& minor) {
    std::int32_t headerId;
    return Int32(rootId) && Int32(headerId) && Int32(major) && Int32(minor);
  }
  static constexpr bool SupportedVersion(std::int32_t major, std::int32_t minor) { return major == 1 && minor == 0; }

  // The count of a null run after its record type byte (ObjectNullMultiple256 or
  // ObjectNullMultiple): at least 1.
  bool NullRun(RecordType type, std::size_t& out) {
    std::int32_t n;
    if (type == RecordType::ObjectNullMultiple256) {
      std::uint8_t b;
      if (!Byte(b)) return false;
      n = b;
    } else if (!Count(n)) {
      return false;
    }
    if (n == 0) return Failed(WireError::EmptyNullRun);
    out = static_cast<std::size_t>(n);
    return true;
  }

  WireError error = WireError::None;
  std::uint32_t textLength = 0;
  std::int32_t negative = 0;

private:
  bool Failed(WireError why) {
    error = why;
    return false;
  }

  const std::uint8_t* data;
  std::size_t size;
  std::size_t pos = 0;
};

// Appends records' bytes, laid out as BinaryFormatter lays them out.
class WireWriter {
public:
  void Byte(std::uint8_t b) { out.push_back(b); }
  void Byte(RecordType t) { out.push_back(static_cast<std::uint8_t>(t)); }
  void Little(std::uint64_t v, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void Int32(std::int32_t v) { Little(static_cast<std::uint32_t>(v), 4); }
  // LengthPrefixedString: the 7-bit-encoded length, then the bytes.
  void Text(std::string_view s) {
    std::uint32_t n = static_cast<std::uint32_t>(s.size());
    while (n >= 0x80) {
      out.push_back(static_cast<std::uint8_t>(n | 0x80));
      n >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(n));
    out.insert(out.end(), s.begin(), s.end());
  }
  // A Char primitive: its UTF-8 bytes.
  void Char(char32_t c) {
    char bytes[4];
    const std::size_t n = text::EncodeUtf8(c, bytes);
    out.insert(out.end(), bytes, bytes + n);
  }
  void Reference(std::int32_t id) {
    Byte(RecordType::MemberReference);
    Int32(id);
  }
  // A run of nulls in an array: ObjectNull (1), ObjectNullMultiple256 (2..255) or
  // ObjectNullMultiple (more); nothing for 0.
  void Nulls(std::size_t count) {
    if (count == 1) {
      Byte(RecordType::ObjectNull);
    } else if (count > 1 && count <= 255) {
      Byte(RecordType::ObjectNullMultiple256);
      Byte(static_cast<std::uint8_t>(count));
    } else if (count > 255) {
      Byte(RecordType::ObjectNullMultiple);
      Int32(static_cast<std::int32_t>(count));
    }
  }
  // A member's or element's extra type information; `libraryId` is the class's library record.
  void TypeAdditional(const TypeInfo& type, std::int32_t libraryId) {
    switch (type.binaryType) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray: Byte(static_cast<std::uint8_t>(type.primitive)); return;
      case BinaryType::SystemClass: Text(type.className); return;
      case BinaryType::Class:
        Text(type.className);
        Int32(libraryId);
        return;
      default: return;
    }
  }

  // A class record's header the first time its layout is written: ClassWithMembersAndTypes, or
  // SystemClassWithMembersAndTypes for a class of no library. `libraryOf(type)` gives the library
  // record id of a Class member type; `libraryId` is the class's own.
  template <class LibraryOf>
  void ClassHeader(std::int32_t id, const ClassInfo& info, std::int32_t libraryId, LibraryOf libraryOf) {
    const bool system = info.libraryName.empty();
    Byte(system ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes);
    Int32(id);
    Text(info.name);
    Int32(static_cast<std::int32_t>(info.members.size()));
    for (const auto& m : info.members) Text(m.name);
    for (const auto& m : info.members) Byte(static_cast<std::uint8_t>(m.type.binaryType));
    for (const auto& m : info.members) TypeAdditional(m.type, m.type.binaryType == BinaryType::Class ? libraryOf(m.type) : 0);
    if (!system) Int32(libraryId);
  }
  // A class record whose layout was written before, as the object `metadataId`.
  void ClassWithId(std::int32_t id, std::int32_t metadataId) {
    Byte(RecordType::ClassWithId);
    Int32(id);
    Int32(metadataId);
  }

  // An array record's header, in the form BinaryFormatter picks: ArraySinglePrimitive,
  // ArraySingleString or ArraySingleObject for a zero-based one-dimension array of primitives,
  // strings or objects, BinaryArray for every other. `libraryId`: the element class's library.
  void ArrayHeader(std::int32_t id, ArrayShape shape, std::span<const std::int32_t> lengths,
                   std::span<const std::int32_t> lowerBounds, const TypeInfo& element, std::int32_t libraryId) {
    const bool single = shape == ArrayShape::Single && lengths.size() == 1;
    const RecordType type = !single                                        ? RecordType::BinaryArray
                            : element.binaryType == BinaryType::Primitive ? RecordType::ArraySinglePrimitive
                            : element.binaryType == BinaryType::String    ? RecordType::ArraySingleString
                            : element.binaryType == BinaryType::Object    ? RecordType::ArraySingleObject
                                                                          : RecordType::BinaryArray;
    Byte(type);
    Int32(id);
    if (type != RecordType::BinaryArray) {
      Int32(lengths[0]);
      if (type == RecordType::ArraySinglePrimitive) Byte(static_cast<std::uint8_t>(element.primitive));
      return;
    }
    Byte(static_cast<std::uint8_t>(shape));
    Int32(static_cast<std::int32_t>(lengths.size()));
    for (std::int32_t l : lengths) Int32(l);
    for (std::int32_t b : lowerBounds) Int32(b);
    Byte(static_cast<std::uint8_t>(element.binaryType));
    TypeAdditional(element, libraryId);
  }

  // SerializationHeaderRecord: root id, header id -1 (BinaryFormatter writes no headers), 1.0.
  void StreamHeader(std::int32_t rootId) {
    Byte(RecordType::SerializedStreamHeader);
    Int32(rootId);
    Int32(-1);
    Int32(1);
    Int32(0);
  }

  std::vector<std::uint8_t> out;
};

}  // namespace inward::nrbf::detail
