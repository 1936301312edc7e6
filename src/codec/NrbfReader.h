#pragma once
// Reads one [MS-NRBF] stream into the value model. Save bytes are hostile: every length and count
// is checked against what is left before anything is allocated, and the reader fails with a
// message (never throws, never loops) on anything it does not accept.
#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <span>

#include "codec/NrbfValue.h"

namespace inward::nrbf {

class NrbfReader {
public:
  // Limits a stream must keep to (none of our save files comes near them).
  static constexpr int maxDepth = 64;  // objects nested inline or through references
  // Value slots of all classes and arrays together: 65536 + 4 per stream byte. Bounds what a run
  // of nulls (5 bytes for any count) can make us allocate.
  static constexpr std::size_t baseSlotBudget = 65536;
  static constexpr std::size_t slotsPerByte = 4;

  // Accepts the records BinaryFormatter writes for a single root object: SerializationHeader
  // (version 1.0), BinaryLibrary, ClassWithMembersAndTypes, ClassWithMembers, ClassWithId,
  // SystemClassWithMembersAndTypes, SystemClassWithMembers, BinaryObjectString, BinaryArray (all
  // shapes), ArraySinglePrimitive, ArraySingleObject, ArraySingleString, MemberPrimitiveTyped,
  // MemberReference (forward and backward), ObjectNull, ObjectNullMultiple256, ObjectNullMultiple
  // and MessageEnd. Bytes after MessageEnd are ignored, as BinaryFormatter ignores them.
  //
  // Fails on: truncation, a record or primitive type code it does not know (remoting messages
  // included), a negative or impossible length or count, a duplicate object id, a reference to an
  // object or library the stream never defines, a ClassWithId without earlier metadata, a
  // reference loop, nesting deeper than maxDepth, or more slots than the budget.
  // On success the root is an object (never a reference left unresolved); objects the root does
  // not reach are dropped.
  static Result<Value> Read(std::span<const std::uint8_t> bytes);

  // Read for a graph that dies before `memory` does (Decode's temporary graph): objects and slots
  // go into `memory`, with no reference to it from each object.
  static Result<Value> ReadInto(std::span<const std::uint8_t> bytes, std::pmr::memory_resource* memory);

private:
  class Parser;
  // A value standing for "the object with this id", until the whole stream is read.
  static Value MakeReference(std::int32_t id);
  static bool IsReference(const Value& value, std::int32_t& id);
  static void Resolve(Value& value, ObjectPtr object);
};

}  // namespace inward::nrbf
