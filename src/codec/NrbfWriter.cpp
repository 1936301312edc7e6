/*
 * Serializes a value graph through a work queue. Run gives the root its id, queues it and writes
 * the stream header; WriteTop then emits one queued object at a time, while WriteSlot appends
 * referenced objects as they are first met. Strings and most value types are written in place
 * instead, so only value types recurse. Every id comes from one counter, which makes the order of
 * lookups part of the output: swapping two calls changes the ids. The first failure stops the loop
 * and the bytes so far are dropped. The tables keep raw pointers and views into the graph, so it
 * must stay alive and unchanged until Run returns.
 */
#include "codec/NrbfWriter.h"

#include <new>
#include <string>
#include <string_view>

#include "codec/NrbfReader.h"
#include "codec/NrbfWire.h"

namespace inward::nrbf {
namespace {

using detail::RecordType;

// Object and string ids by key: open addressing with linear probing. A stream has a few hundred
// objects; node-based maps spent more time allocating than the whole rest of the writer.
template <class Key, class Hash>
class IdTable {
public:
  struct Slot {
    Key key{};
    std::int32_t id = 0;  // 0: empty (BinaryFormatter ids start at 1)
  };
  // The slot for `key`: found (id != 0) or empty, ready to be filled.
  Slot& Find(const Key& key) {
    // Growing before the probe keeps the table at most half full, so a search for an absent key is
    // sure to reach an empty slot and stop. With 64 slots, 32 keys fit; the next call doubles the
    // table, even for a known key. A returned Slot reference is therefore good only until the next
    // Find.
    if (2 * (used + 1) > slots.size()) Grow();
    // The mask replaces a modulo and needs a power-of-two size, which Grow keeps by starting at 64
    // and doubling.
    std::size_t i = Hash{}(key) & (slots.size() - 1);
    while (slots[i].id != 0 && !(slots[i].key == key)) i = (i + 1) & (slots.size() - 1);
    return slots[i];
  }
  // The slot must come from Find for this same key with no other Find in between. The id must not
  // be 0, or the entry would still count as empty.
  void Fill(Slot& slot, const Key& key, std::int32_t id) {
    slot.key = key;
    slot.id = id;
    ++used;
  }

private:
  void Grow() {
    std::vector<Slot> old = std::move(slots);
    slots.assign(old.empty() ? 64 : old.size() * 2, Slot{});
    used = 0;
    // A key's position depends on the table size, so entries are searched for again rather than
    // copied across. The nested Find cannot grow the table once more: it now has twice the slots
    // for the same keys.
    for (const Slot& s : old) {
      if (s.id != 0) Fill(Find(s.key), s.key, s.id);
    }
  }
  std::vector<Slot> slots;
  std::size_t used = 0;
};

struct PointerHash {
  // The low four address bits are dropped because alignment makes them nearly constant. Find uses
  // only the low bits of the hash, and the low bits of a product depend only on the low bits of
  // its input, so the final shift brings better mixed bits down.
  std::size_t operator()(const void* p) const { return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(p) >> 4) * 0x9E3779B97F4A7C15ull >> 16); }
};
struct TextHash {
  std::size_t operator()(std::string_view s) const {
    std::uint64_t h = 0xCBF29CE484222325ull;  // FNV-1a
    for (unsigned char c : s) h = (h ^ c) * 0x100000001B3ull;
    // Folds high bits into the low ones, the only part that Find's mask looks at.
    return static_cast<std::size_t>(h ^ (h >> 29));
  }
};

class Writer : detail::WireWriter {
public:
  Result<std::vector<std::uint8_t>> Run(const Value& root) {
    const Object* object = root.IsPrimitive() ? nullptr : root.GetObject().get();
    if (!object) return Result<std::vector<std::uint8_t>>::Fail("the root must be an object");
    out.reserve(4096);
    bool isNew = false;
    const std::int32_t rootId = object->kind == ObjectKind::String ? StringId(static_cast<const StringObject*>(object), isNew)
                                                                   : ObjectId(object, isNew);
    queue.push_back({object, rootId});
    StreamHeader(rootId);
    while (next < queue.size() && error.empty()) {
      // A copy, not a reference: writing this object may push to the queue and move its storage.
      const Pending pending = queue[next++];
      WriteTop(pending.object, pending.id);
    }
    if (!error.empty()) return Result<std::vector<std::uint8_t>>::Fail(error);
    Byte(RecordType::MessageEnd);
    return Result<std::vector<std::uint8_t>>::Ok(std::move(out));
  }

private:
  std::string error;
  std::int32_t counter = 1;
  // Identity of the last lookup, shared by objects and strings: an Object address, the character
  // data of a stored text, or the library sentinel. Looking up a string in between therefore makes
  // a repeated object cost an id again.
  const void* previous = nullptr;
  std::int32_t previousId = 0;
  IdTable<const Object*, PointerHash> objectIds;
  IdTable<std::string_view, TextHash> stringIds;
  // A stream has a library or two and a handful of classes: plain lists are the fastest lookup.
  std::vector<std::pair<std::string_view, std::int32_t>> libraryIds;
  struct WrittenClass {
    const ClassInfo* info;
    // Id of the object whose record carried the full member list. It is negative when that object
    // was an inline value type.
    std::int32_t metadataId;
  };
  std::vector<WrittenClass> classIds;
  struct Pending {
    const Object* object;
    std::int32_t id;
  };
  std::vector<Pending> queue;  // breadth first: written from `next` on
  std::size_t next = 0;
  int inlineDepth = 0;
  static inline const char librarySentinel = 0;

  bool Fail(std::string message) {
    // Keeps the first message, which is closest to the cause. Returning false lets callers fail in
    // a single statement.
    if (error.empty()) error = std::move(message);
    return false;
  }

  void Primitive(const Value& v) {
    switch (v.GetPrimitiveType()) {
      case PrimitiveType::Boolean: Byte(v.Bits() ? 1 : 0); return;
      case PrimitiveType::Char: Char(static_cast<char32_t>(v.Bits())); return;
      case PrimitiveType::Decimal: Text(v.AsDecimalText() ? *v.AsDecimalText() : std::string_view("0")); return;
      default: Little(v.Bits(), detail::PrimitiveSize(v.GetPrimitiveType())); return;
    }
  }

  // ---- ids, as BinaryFormatter hands them out ---------------------------------------------

  std::int32_t ObjectId(const Object* object, bool& isNew) {
    if (object == previous) {
      isNew = false;
      return previousId;
    }
    // The id is drawn before it is known whether it will be used. With the counter at 5, looking
    // up a known object with id 2 returns 2 and leaves the counter at 6, so the next new object
    // gets 6 and 5 is skipped.
    const std::int32_t candidate = counter++;
    auto& slot = objectIds.Find(object);
    isNew = slot.id == 0;
    if (isNew) objectIds.Fill(slot, object, candidate);
    previous = object;
    previousId = slot.id;
    return slot.id;
  }

  // Equal texts are one string: the first StringObject met with a text stands for all of them,
  // also as the "previous object" of BinaryFormatter's one-entry cache.
  std::int32_t StringId(const StringObject* object, bool& isNew) {
    auto& slot = stringIds.Find(object->text);
    // Comparing data pointers works because the key keeps the view of the first object with this
    // text, and previous is set from that key rather than from the object passed in.
    if (slot.id != 0 && slot.key.data() == previous) {
      isNew = false;
      return previousId;
    }
    const std::int32_t candidate = counter++;
    isNew = slot.id == 0;
    if (isNew) stringIds.Fill(slot, object->text, candidate);
    previous = slot.key.data();
    previousId = slot.id;
    return slot.id;
  }

  std::int32_t LibraryId(std::string_view name) const {
    for (const auto& [known, id] : libraryIds) {
      if (known.data() == name.data() || known == name) return id;
    }
    // The counter starts at 1, so 0 is free to mean that no record has been written for this name.
    return 0;
  }

  void Library(std::string_view name) {
    if (name.empty() || LibraryId(name) != 0) return;
    const std::int32_t id = counter++;
    // No object or text has this address, so the next lookup misses the one-entry cache and draws
    // an id even if it repeats the object from before the library record.
    previous = &librarySentinel;  // BinaryFormatter looks the library up under a fresh string
    libraryIds.emplace_back(name, id);
    Byte(RecordType::BinaryLibrary);
    Int32(id);
    Text(name);
  }

  static std::string_view LibraryOf(const Value& v, const TypeInfo& declared) {
    // A value brings the library of its actual class, which may differ from the declared one.
    // Missing class information gives an empty name here and is reported once that object is
    // itself written.
    if (const ClassObject* c = v.AsClass()) return c->info ? std::string_view(c->info->libraryName) : std::string_view();
    if (const ArrayObject* a = v.AsArray()) return a->element.binaryType == BinaryType::Class ? std::string_view(a->element.libraryName) : std::string_view();
    if (v.IsNull() && declared.binaryType == BinaryType::Class) return declared.libraryName;
    return {};
  }

  // ---- records --------------------------------------------------------------------------

  void WriteTop(const Object* object, std::int32_t id) {
    switch (object->kind) {
      // Reached only for a string root, since WriteSlot writes other strings in place and does not
      // queue them.
      case ObjectKind::String:
        Byte(RecordType::BinaryObjectString);
        Int32(id);
        Text(static_cast<const StringObject*>(object)->text);
        return;
      case ObjectKind::Class: WriteClass(*static_cast<const ClassObject*>(object), id); return;
      case ObjectKind::Array: WriteArray(*static_cast<const ArrayObject*>(object), id); return;
    }
  }

  // The library record id of a Class type, or a failure for one whose library was never named.
  bool ClassTypeLibrary(const TypeInfo& type, std::int32_t& id) {
    id = LibraryId(type.libraryName);
    if (id == 0) return Fail("class type " + type.className + " without a library name");
    return true;
  }

  // The metadata id of a class written before with this layout (the same ClassInfo, or an equal
  // one), else 0.
  std::int32_t KnownClass(const ClassInfo* info) {
    for (const auto& c : classIds) {
      if (c.info == info) return c.metadataId;
    }
    for (const auto& c : classIds) {
      if (c.info->SameLayout(*info)) {
        classIds.push_back({info, c.metadataId});
        return c.metadataId;
      }
    }
    return 0;
  }

  bool WriteClass(const ClassObject& object, std::int32_t id) {
    const ClassInfo* info = object.info.get();
    if (!info) return Fail("class object without class information");
    const auto& members = info->members;
    if (object.values.size() != members.size()) {
      return Fail("class " + info->name + " has " + std::to_string(object.values.size()) + " values for " +
                  std::to_string(members.size()) + " members");
    }
    // Libraries first, in BinaryFormatter's order: the class's own, then each member's.
    Library(info->libraryName);
    for (std::size_t i = 0; i < members.size(); ++i) {
      const BinaryType bt = members[i].type.binaryType;
      if (bt == BinaryType::Primitive || bt == BinaryType::String) continue;
      Library(LibraryOf(object.values[i], members[i].type));
    }
    // The class header names the declared types, while the loop above followed the actual values.
    // A slot declared with a class from one library but holding an object from another needs both
    // records before the header.
    for (const auto& m : members) {
      if (m.type.binaryType == BinaryType::Class) Library(m.type.libraryName);
    }
    if (std::int32_t metadataId = KnownClass(info)) {
      ClassWithId(id, metadataId);
    } else {
      std::int32_t unused;
      for (const auto& m : members) {
        if (m.type.binaryType == BinaryType::Class && !ClassTypeLibrary(m.type, unused)) return false;
      }
      ClassHeader(id, *info, LibraryId(info->libraryName), [&](const TypeInfo& t) { return LibraryId(t.libraryName); });
      // Registered before the members are written, so an inline member with the same layout can
      // already refer to this record.
      classIds.push_back({info, id});
    }
    for (std::size_t i = 0; i < members.size(); ++i) {
      const Value& v = object.values[i];
      const TypeInfo& type = members[i].type;
      if (type.binaryType == BinaryType::Primitive) {
        // The header has already fixed the type of this slot and the bytes carry no tag of their
        // own, so another type would shift everything after it.
        if (!v.IsPrimitive() || v.GetPrimitiveType() != type.primitive) {
          return Fail(info->name + "." + members[i].name + ": expected a " + std::string(ToString(type.primitive)));
        }
        Primitive(v);
        continue;
      }
      if (v.IsNull()) {
        Byte(RecordType::ObjectNull);
        continue;
      }
      if (!WriteSlot(v, type)) return false;
    }
    return true;
  }

  // A non-null value in a slot that holds records.
  bool WriteSlot(const Value& v, const TypeInfo& declared) {
    if (v.IsPrimitive()) {
      Byte(RecordType::MemberPrimitiveTyped);
      Byte(static_cast<std::uint8_t>(v.GetPrimitiveType()));
      Primitive(v);
      return true;
    }
    const Object* object = v.GetObject().get();
    bool isNew = false;
    if (object->kind == ObjectKind::String) {
      const std::string& text = static_cast<const StringObject*>(object)->text;
      const std::int32_t id = StringId(static_cast<const StringObject*>(object), isNew);
      if (isNew) {
        Byte(RecordType::BinaryObjectString);
        Int32(id);
        Text(text);
      } else {
        Reference(id);
      }
      return true;
    }
    if (object->kind == ObjectKind::Class && static_cast<const ClassObject*>(object)->isValueType &&
        declared.binaryType != BinaryType::Object) {
      // Value types are the only recursion, through WriteClass and back, so this limit also ends a
      // value type that contains itself. The failing path may leave the depth raised because the
      // error ends the run.
      if (++inlineDepth > NrbfReader::maxDepth) return Fail("value types nested deeper than " + std::to_string(NrbfReader::maxDepth));
      // Draws the id before WriteClass can number any library: with the counter at 7 the object
      // becomes -7 and a new library gets 8. Nothing is looked up by identity, so a value type
      // used twice is written twice.
      const bool ok = WriteClass(*static_cast<const ClassObject*>(object), -(counter++));
      --inlineDepth;
      return ok;
    }
    const std::int32_t id = ObjectId(object, isNew);
    // Queued at the first meeting only, so each object gets one record. The reference goes out
    // either way and may point to a record further on in the stream.
    if (isNew) queue.push_back({object, id});
    Reference(id);
    return true;
  }

  void FlushNulls(std::size_t& nulls) {
    Nulls(nulls);
    nulls = 0;
  }

  bool WriteArray(const ArrayObject& array, std::int32_t id) {
    std::uint64_t total = 1;
    for (std::int32_t length : array.lengths) {
      if (length < 0) return Fail("negative array length");
      total *= static_cast<std::uint64_t>(length);
    }
    // Lengths {2, 3} need exactly six items. An array without dimensions is refused too, as its
    // product of 1 would otherwise match a single item.
    if (array.lengths.empty() || total != array.items.size()) return Fail("array items do not match its lengths");
    const bool offset = array.shape == ArrayShape::SingleOffset || array.shape == ArrayShape::JaggedOffset ||
                        array.shape == ArrayShape::RectangularOffset;
    // Shapes with an offset need one lower bound per dimension; other shapes must have none.
    if (offset != !array.lowerBounds.empty() || (offset && array.lowerBounds.size() != array.lengths.size())) {
      return Fail("array lower bounds do not match its shape");
    }
    const TypeInfo& element = array.element;
    // The library record must precede the array header, which refers to it by id. For other
    // element types the id stays 0.
    if (element.binaryType == BinaryType::Class) Library(element.libraryName);
    std::int32_t libraryId = 0;
    if (element.binaryType == BinaryType::Class && !ClassTypeLibrary(element, libraryId)) return false;
    ArrayHeader(id, array.shape, array.lengths, array.lowerBounds, element, libraryId);
    if (element.binaryType == BinaryType::Primitive) {
      for (const Value& v : array.items) {
        if (!v.IsPrimitive() || v.GetPrimitiveType() != element.primitive) {
          return Fail("array of " + std::string(ToString(element.primitive)) + " holds another value");
        }
        Primitive(v);
      }
      return true;
    }
    std::size_t nulls = 0;
    for (const Value& v : array.items) {
      if (v.IsNull()) {
        ++nulls;
        continue;
      }
      // Pending nulls must go out before the value to keep positions. Items null, null, A, null
      // give a run of two, then A, then a run of one from the flush after the loop. Nulls is also
      // called with a count of 0, between adjacent values.
      FlushNulls(nulls);
      if (!WriteSlot(v, element)) return false;
    }
    FlushNulls(nulls);
    return true;
  }
};

}  // namespace

Result<std::vector<std::uint8_t>> NrbfWriter::Write(const Value& root) {
  try {
    return Writer().Run(root);
  } catch (const std::bad_alloc&) {
    return Result<std::vector<std::uint8_t>>::Fail("out of memory while writing the stream");
  }
}

}  // namespace inward::nrbf
