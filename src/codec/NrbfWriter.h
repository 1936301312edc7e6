#pragma once
// Lays a value graph out as one [MS-NRBF] stream, record for record as .NET's BinaryFormatter
// (the reference implementation Mono also ships) lays out the same objects:
//  - object ids in BinaryFormatter's order: the root is 1; ids are handed out from one counter as
//    objects are first met, breadth first (referenced objects wait in a queue); library records
//    take ids from the same counter; looking up an already-known object also advances the counter
//    unless it is the object looked up last (BinaryFormatter's one-entry cache), so ids can skip;
//  - a BinaryLibrary record just before the first record that needs the library;
//  - ClassWithMembersAndTypes (SystemClassWithMembersAndTypes for runtime classes with an empty
//    library name) the first time a class is written, ClassWithId after that;
//  - value types (ClassObject::isValueType) inline where they are used, with negative ids, except
//    in slots declared Object, where they are referenced like any object;
//  - strings inline as BinaryObjectString the first time a text appears and as MemberReference
//    after that. Equal texts count as one string object: .NET shares interned literals such as
//    "" the same way, and readers cannot tell the difference;
//  - ArraySinglePrimitive / ArraySingleString / ArraySingleObject for zero-based one-dimension
//    arrays of primitives, strings and objects, BinaryArray for everything else; null runs in
//    arrays as ObjectNull (1), ObjectNullMultiple256 (2..255) or ObjectNullMultiple (more);
//    nulls in class members one ObjectNull each.
#include <cstdint>
#include <vector>

#include "codec/NrbfValue.h"

namespace inward::nrbf {

class NrbfWriter {
public:
  // The stream for `root`, which must be an object (class, array or string). Fails only on a
  // malformed graph: a member count that differs from its class's, a primitive slot holding
  // something else, array items that do not match the lengths, value types nested in themselves.
  static Result<std::vector<std::uint8_t>> Write(const Value& root);
};

}  // namespace inward::nrbf
