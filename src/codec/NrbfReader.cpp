#include "codec/NrbfReader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "codec/NrbfWire.h"
#include "codec/text/Utf8.h"

namespace inward::nrbf {

using detail::RecordType;

Value NrbfReader::MakeReference(std::int32_t id) {
  Value v;
  v.kind = Value::Kind::Object;
  v.isReference = true;
  v.bits = static_cast<std::uint32_t>(id);
  return v;
}

bool NrbfReader::IsReference(const Value& value, std::int32_t& id) {
  if (!value.isReference) return false;
  id = static_cast<std::int32_t>(static_cast<std::uint32_t>(value.bits));
  return true;
}

void NrbfReader::Resolve(Value& value, ObjectPtr object) {
  value.isReference = false;
  value.bits = 0;
  value.object = std::move(object);
}

class NrbfReader::Parser {
public:
  // The arena starts at about what a stream of this size makes (objects and slots take some
  // nine times the bytes of their records) and grows if it needs more.
  Parser(std::span<const std::uint8_t> bytes, detail::ObjectMaker maker)
      : wire(bytes), slotBudget(baseSlotBudget + slotsPerByte * bytes.size()), make(std::move(maker)) {}

  Result<Value> Run() {
    Value root;
    const bool ok = ReadStream(root);
    ReleaseUnused(ok);
    if (!ok) return Result<Value>::Fail("at byte " + std::to_string(errorAt) + ": " + error);
    return Result<Value>::Ok(std::move(root));
  }

private:
  detail::WireReader wire;
  std::size_t slotBudget;
  detail::ObjectMaker make;
  std::string error;
  std::size_t errorAt = 0;

  // Every object of the stream, in the order of its record, with the reader's bookkeeping.
  // (A class entry's object carries the layout a later ClassWithId may point back at.)
  // Who owns the object: a nested one the slot that holds it (`holder`); a top-level one the
  // entry (`owner`) until the first reference to it takes the pointer over and becomes its
  // holder. Handing ownership along this way, instead of keeping a copy here, saves two atomic
  // count updates per object, which were a fifth of the whole read.
  struct Entry {
    Object* object;
    ObjectPtr owner;
    const Value* holder = nullptr;  // slots are reserved up front, so their addresses stay
    std::uint64_t cost = 0;         // CheckGraph: size of the object's tree expansion
    std::uint8_t state = 0;         // CheckGraph: 0 not seen, 1 on the path from the root, 2 done

    ObjectPtr Shared() const { return owner ? owner : holder->GetObject(); }
  };
  bool resolving = false;  // references are being linked: from here on objects may point at each other
  std::vector<Entry> entries;
  // Object id -> index in `entries` + 1. BinaryFormatter's ids are small (1, 2, 3 ... and -3,
  // -4 ... for inline value types), so plain arrays serve them; anything else goes to a map.
  std::vector<std::uint32_t> positiveIds, negativeIds;
  std::unordered_map<std::int32_t, std::uint32_t> otherIds;
  std::unordered_map<std::int32_t, std::string> libraries;
  // Objects holding at least one reference that waits for the end of the stream.
  std::vector<Object*> withReferences;

  std::uint32_t* IdSlot(std::int32_t id, bool create) {
    const std::int64_t key = id > 0 ? id : -static_cast<std::int64_t>(id);
    auto& dense = id > 0 ? positiveIds : negativeIds;
    if (key < static_cast<std::int64_t>(wire.Size()) + 16) {
      const auto k = static_cast<std::size_t>(key);
      if (k >= dense.size()) {
        if (!create) return nullptr;
        dense.resize(std::max(k + 1, dense.size() * 2), 0);
      }
      return &dense[k];
    }
    if (!create) {
      auto it = otherIds.find(id);
      return it == otherIds.end() ? nullptr : &it->second;
    }
    return &otherIds[id];
  }

  Entry* Find(std::int32_t id) {
    std::uint32_t* slot = IdSlot(id, false);
    return slot && *slot ? &entries[*slot - 1] : nullptr;
  }

  // Once references are linked, objects the root does not reach (or all of them, after a
  // failure) may hold each other in a loop that shared pointers would never free; emptying them
  // breaks every such loop. The root's own graph has none (CheckGraph refused them). Before
  // linking there are no loops (nesting is a tree), and objects of a half-read record may be
  // gone already, so nothing is touched then.
  void ReleaseUnused(bool ok) {
    if (!resolving) return;
    std::vector<ObjectPtr> keep;  // alive until all are emptied: emptying one may free another
    for (auto& e : entries) {
      if (e.object->kind != ObjectKind::String && !(ok && e.state == 2)) keep.push_back(e.Shared());
    }
    for (const ObjectPtr& o : keep) {
      if (o->kind == ObjectKind::Class) static_cast<ClassObject*>(o.get())->values.clear();
      if (o->kind == ObjectKind::Array) static_cast<ArrayObject*>(o.get())->items.clear();
    }
  }

  // ---- failure and raw reads -------------------------------------------------------------

  bool Fail(std::string message) {
    if (error.empty()) {
      error = std::move(message);
      errorAt = wire.Position();
    }
    return false;
  }

  std::size_t Left() const { return wire.Left(); }

  // The message for the wire reader's last failure, reading `what`.
  bool WireFail(const char* what) {
    switch (wire.error) {
      case detail::WireError::BadLengthPrefix: return Fail(std::string("bad length prefix of ") + what);
      case detail::WireError::TextTooLong:
        return Fail(std::string("stream ends inside ") + what + " of " + std::to_string(wire.textLength) + " bytes");
      case detail::WireError::Negative: return Fail(std::string("negative ") + what + " " + std::to_string(wire.negative));
      case detail::WireError::EmptyNullRun: return Fail("empty null run");
      case detail::WireError::None:
      case detail::WireError::Truncated: break;
    }
    return Fail(std::string("stream ends inside ") + what);
  }

  bool Need(std::size_t n, const char* what) {
    if (n > Left()) return Fail(std::string("stream ends inside ") + what);
    return true;
  }

  // (Written out so that the compiler sees `out` is set whenever true is returned.)
  bool ReadByte(std::uint8_t& out, const char* what) {
    if (wire.Byte(out)) return true;
    WireFail(what);
    return false;
  }
  bool ReadInt32(std::int32_t& out, const char* what) {
    if (wire.Int32(out)) return true;
    WireFail(what);
    return false;
  }
  bool ReadCount(std::int32_t& out, const char* what) {
    if (wire.Count(out)) return true;
    WireFail(what);
    return false;
  }

  // LengthPrefixedString, as UTF-8 repaired the way .NET repairs it.
  bool ReadText(std::string& out, const char* what) {
    std::string_view raw;
    if (!wire.Text(raw)) return WireFail(what);
    if (text::IsValidUtf8(raw)) {
      out.assign(raw);
    } else {
      out = text::SanitizeUtf8(raw);
    }
    return true;
  }

  bool ReadPrimitiveCode(PrimitiveType& out, const char* what) {
    std::uint8_t code;
    if (!ReadByte(code, what)) return false;
    if (!detail::IsValidPrimitiveCode(code)) return Fail("unknown primitive type " + std::to_string(code));
    out = static_cast<PrimitiveType>(code);
    return true;
  }

  bool ReadChar(char32_t& out) {
    std::uint8_t lead;
    if (!ReadByte(lead, "a Char")) return false;
    std::size_t extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    if (lead >= 0x80 && lead < 0xC0) {
      out = 0xFFFD;
      return true;
    }
    if (!Need(extra, "a Char")) return false;
    // The lead byte tells how many bytes the Char takes; what they hold is the decoder's to judge.
    const std::string_view seq(reinterpret_cast<const char*>(wire.At(wire.Position() - 1)), extra + 1);
    wire.Skip(extra);
    const text::Decoded d = text::DecodeAt(seq, 0);
    out = d.wellFormed && d.length == seq.size() ? d.codePoint : text::kReplacement;
    return true;
  }

  bool ReadPrimitive(PrimitiveType type, Value& out) {
    if (type == PrimitiveType::Int32 || type == PrimitiveType::Single) {  // the common case
      std::uint32_t v;
      if (!wire.Bits32(v)) return Fail("stream ends inside a primitive value");
      out = Value::FromBits(type, v);
      return true;
    }
    switch (type) {
      case PrimitiveType::Char: {
        char32_t c;
        if (!ReadChar(c)) return false;
        out = Value::Char(c);
        return true;
      }
      case PrimitiveType::Decimal: {
        std::string text;
        if (!ReadText(text, "a Decimal")) return false;
        out = Value::Decimal(std::move(text));
        return true;
      }
      case PrimitiveType::Boolean: {
        std::uint8_t b;
        if (!ReadByte(b, "a Boolean")) return false;
        out = Value::Boolean(b != 0);
        return true;
      }
      default: break;
    }
    std::uint64_t v;
    if (!wire.Bits(detail::PrimitiveSize(type), v)) return Fail("stream ends inside a primitive value");
    out = Value::FromBits(type, v);
    return true;
  }

  // ---- bookkeeping ----------------------------------------------------------------------

  bool TakeSlots(std::size_t n) {
    if (n > slotBudget) return Fail("stream declares more values than its size allows (" + std::to_string(n) + ")");
    slotBudget -= n;
    return true;
  }

  bool Register(std::int32_t id, Object* object) {
    if (id == 0) return Fail("object id 0");
    std::uint32_t* slot = IdSlot(id, true);
    if (*slot) return Fail("object id " + std::to_string(id) + " defined twice");
    object->streamId = id;
    if (entries.empty()) entries.reserve(std::min<std::size_t>(wire.Size() / 16 + 16, 4096));
    entries.push_back({object, nullptr});
    *slot = static_cast<std::uint32_t>(entries.size());
    return true;
  }

  bool LibraryName(std::int32_t id, std::string& out) {
    auto it = libraries.find(id);
    if (it == libraries.end()) return Fail("unknown library id " + std::to_string(id));
    out = it->second;
    return true;
  }

  bool ReadLibrary() {
    std::int32_t id;
    std::string name;
    if (!ReadInt32(id, "a library record") || !ReadText(name, "a library name")) return false;
    if (!libraries.emplace(id, std::move(name)).second) return Fail("library id " + std::to_string(id) + " defined twice");
    return true;
  }

  // ---- type information -----------------------------------------------------------------

  bool ReadAdditionalInfo(TypeInfo& type) {
    switch (type.binaryType) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray: return ReadPrimitiveCode(type.primitive, "a member type");
      case BinaryType::SystemClass: return ReadText(type.className, "a class name");
      case BinaryType::Class: {
        std::int32_t libraryId;
        return ReadText(type.className, "a class name") && ReadInt32(libraryId, "a class type") &&
               LibraryName(libraryId, type.libraryName);
      }
      default: return true;
    }
  }

  bool ReadBinaryType(TypeInfo& type) {
    std::uint8_t code;
    if (!ReadByte(code, "a member type")) return false;
    if (!detail::IsValidBinaryTypeCode(code)) return Fail("unknown member type " + std::to_string(code));
    type.binaryType = static_cast<BinaryType>(code);
    return true;
  }

  // ClassInfo, then (withTypes) MemberTypeInfo, then (withLibrary) the library id.
  bool ReadClassInfo(std::int32_t& id, bool withTypes, bool withLibrary, std::shared_ptr<ClassInfo>& info) {
    info = std::make_shared<ClassInfo>();
    std::int32_t count;
    if (!ReadInt32(id, "a class record") || !ReadText(info->name, "a class name") ||
        !ReadCount(count, "member count")) {
      return false;
    }
    // Every member costs at least a name byte (and a type byte), so a count beyond the bytes
    // left is a lie; check before reserving.
    if (static_cast<std::size_t>(count) > Left()) return Fail("member count " + std::to_string(count) + " exceeds the stream");
    info->members.resize(static_cast<std::size_t>(count));
    for (auto& m : info->members) {
      if (!ReadText(m.name, "a member name")) return false;
    }
    if (withTypes) {
      for (auto& m : info->members) {
        if (!ReadBinaryType(m.type)) return false;
      }
      for (auto& m : info->members) {
        if (!ReadAdditionalInfo(m.type)) return false;
      }
    }
    if (withLibrary) {
      std::int32_t libraryId;
      if (!ReadInt32(libraryId, "a class record") || !LibraryName(libraryId, info->libraryName)) return false;
    }
    return true;
  }

  // ---- values ---------------------------------------------------------------------------

  // Reads `count` slots declared as `typeOf(i)` into `out`. Null runs fill several slots.
  template <class TypeOf>
  bool ReadSlots(std::size_t count, TypeOf typeOf, std::pmr::vector<Value>& out, Object* owner, int depth) {
    out.reserve(count);
    bool anyReference = false;
    while (out.size() < count) {
      const TypeInfo& type = typeOf(out.size());
      if (type.binaryType == BinaryType::Primitive) {
        Value v;
        if (!ReadPrimitive(type.primitive, v)) return false;
        out.push_back(std::move(v));
        continue;
      }
      Value v;
      std::size_t nulls = 0;
      bool isReference = false;
      if (!ReadSlotRecord(v, nulls, isReference, depth)) return false;
      // An object record nested right here (not a reference, not a typed primitive).
      const Object* nested = !isReference && !v.IsPrimitive() ? v.GetObject().get() : nullptr;
      if (nulls > 0) {
        if (nulls > count - out.size()) return Fail("run of " + std::to_string(nulls) + " nulls overruns its container");
        out.resize(out.size() + nulls);
        continue;
      }
      anyReference |= isReference;
      out.push_back(std::move(v));
      if (nested) Find(nested->streamId)->holder = &out.back();
    }
    if (anyReference) withReferences.push_back(owner);
    return true;
  }

  // One record in a member or element slot.
  bool ReadSlotRecord(Value& out, std::size_t& nulls, bool& isReference, int depth) {
    for (;;) {
      std::uint8_t code;
      if (!ReadByte(code, "a member value")) return false;
      switch (static_cast<RecordType>(code)) {
        case RecordType::BinaryLibrary:
          // A library record may precede the record that first needs it, even mid-object.
          if (!ReadLibrary()) return false;
          continue;
        case RecordType::ObjectNull: out = Value(); return true;
        case RecordType::ObjectNullMultiple256:
        case RecordType::ObjectNullMultiple:
          if (wire.NullRun(static_cast<RecordType>(code), nulls)) return true;
          WireFail("null run");
          return false;
        case RecordType::MemberReference: {
          std::int32_t id;
          if (!ReadInt32(id, "a reference")) return false;
          out = MakeReference(id);
          isReference = true;
          return true;
        }
        case RecordType::MemberPrimitiveTyped: {
          PrimitiveType type;
          return ReadPrimitiveCode(type, "a typed primitive") && ReadPrimitive(type, out);
        }
        default: {
          ObjectPtr object;
          if (!ReadObjectRecord(code, depth + 1, true, object)) return false;
          out = Value::Of(std::move(object));
          return true;
        }
      }
    }
  }

  // ---- object records -------------------------------------------------------------------

  bool ReadObjectRecord(std::uint8_t code, int depth, bool nested, ObjectPtr& out) {
    if (depth > maxDepth) return Fail("objects nested deeper than " + std::to_string(maxDepth));
    switch (static_cast<RecordType>(code)) {
      case RecordType::ClassWithMembersAndTypes: return ReadClass(true, true, depth, nested, out);
      case RecordType::SystemClassWithMembersAndTypes: return ReadClass(true, false, depth, nested, out);
      case RecordType::ClassWithMembers: return ReadClass(false, true, depth, nested, out);
      case RecordType::SystemClassWithMembers: return ReadClass(false, false, depth, nested, out);
      case RecordType::ClassWithId: return ReadClassWithId(depth, nested, out);
      case RecordType::BinaryObjectString: {
        std::int32_t id;
        std::string text;
        if (!ReadInt32(id, "a string record") || !ReadText(text, "a string")) return false;
        out = make.String(std::move(text));
        return Register(id, out.get());
      }
      case RecordType::ArraySinglePrimitive: return ReadArraySinglePrimitive(out);
      case RecordType::ArraySingleObject: return ReadArraySingle(TypeInfo::Object(), depth, out);
      case RecordType::ArraySingleString: return ReadArraySingle(TypeInfo::String(), depth, out);
      case RecordType::BinaryArray: return ReadBinaryArray(depth, out);
      case RecordType::SerializedStreamHeader: return Fail("second stream header");
      case RecordType::MessageEnd: return Fail("message end inside an object");
      case RecordType::ObjectNull:
      case RecordType::ObjectNullMultiple:
      case RecordType::ObjectNullMultiple256:
      case RecordType::MemberReference:
      case RecordType::MemberPrimitiveTyped: return Fail("member record " + std::to_string(code) + " outside an object");
      default: return Fail("unknown record type " + std::to_string(code));
    }
  }

  bool ReadClassValues(const std::shared_ptr<ClassObject>& object, int depth) {
    const auto& members = object->info->members;
    if (!TakeSlots(members.size())) return false;
    return ReadSlots(
        members.size(), [&](std::size_t i) -> const TypeInfo& { return members[i].type; }, object->values,
        object.get(), depth);
  }

  bool ReadClass(bool withTypes, bool withLibrary, int depth, bool nested, ObjectPtr& out) {
    std::int32_t id;
    std::shared_ptr<ClassInfo> info;
    if (!ReadClassInfo(id, withTypes, withLibrary, info)) return false;
    auto object = make.Class();
    object->info = info;
    object->isValueType = nested;
    if (!Register(id, object.get())) return false;
    if (!ReadClassValues(object, depth)) return false;
    out = std::move(object);
    return true;
  }

  bool ReadClassWithId(int depth, bool nested, ObjectPtr& out) {
    std::int32_t id, metadataId;
    if (!ReadInt32(id, "a class record") || !ReadInt32(metadataId, "a class record")) return false;
    const Entry* known = Find(metadataId);
    if (!known || known->object->kind != ObjectKind::Class) {
      return Fail("class record refers to unknown metadata id " + std::to_string(metadataId));
    }
    auto object = make.Class();
    object->info = static_cast<const ClassObject*>(known->object)->info;
    object->isValueType = nested;
    // A later ClassWithId may name this object's id as its metadata too.
    if (!Register(id, object.get())) return false;
    if (!ReadClassValues(object, depth)) return false;
    out = std::move(object);
    return true;
  }

  bool ReadArraySinglePrimitive(ObjectPtr& out) {
    std::int32_t id, length;
    PrimitiveType type;
    if (!ReadInt32(id, "an array record") || !ReadCount(length, "array length") ||
        !ReadPrimitiveCode(type, "an array record")) {
      return false;
    }
    const std::size_t each = std::max<std::size_t>(1, detail::PrimitiveSize(type));
    if (static_cast<std::size_t>(length) > Left() / each) {
      return Fail("array of " + std::to_string(length) + " " + std::string(ToString(type)) + " exceeds the stream");
    }
    if (!TakeSlots(static_cast<std::size_t>(length))) return false;
    auto array = make.Array();
    array->element = TypeInfo::Primitive(type);
    array->lengths = {length};
    if (!Register(id, array.get())) return false;
    array->items.resize(static_cast<std::size_t>(length));
    for (auto& item : array->items) {
      if (!ReadPrimitive(type, item)) return false;
    }
    out = std::move(array);
    return true;
  }

  bool ReadArraySingle(TypeInfo element, int depth, ObjectPtr& out) {
    std::int32_t id, length;
    if (!ReadInt32(id, "an array record") || !ReadCount(length, "array length")) return false;
    if (!TakeSlots(static_cast<std::size_t>(length))) return false;
    auto array = make.Array();
    array->element = std::move(element);
    array->lengths = {length};
    if (!Register(id, array.get())) return false;
    const TypeInfo& type = array->element;
    if (!ReadSlots(
            static_cast<std::size_t>(length), [&](std::size_t) -> const TypeInfo& { return type; }, array->items,
            array.get(), depth)) {
      return false;
    }
    out = std::move(array);
    return true;
  }

  bool ReadBinaryArray(int depth, ObjectPtr& out) {
    std::int32_t id, rank;
    std::uint8_t shapeCode;
    if (!ReadInt32(id, "an array record") || !ReadByte(shapeCode, "an array record")) return false;
    if (shapeCode > 5) return Fail("unknown array shape " + std::to_string(shapeCode));
    const auto shape = static_cast<ArrayShape>(shapeCode);
    if (!ReadCount(rank, "array rank")) return false;
    const bool rectangular = shape == ArrayShape::Rectangular || shape == ArrayShape::RectangularOffset;
    if (rank < 1 || rank > 32 || (!rectangular && rank != 1)) return Fail("bad array rank " + std::to_string(rank));
    auto array = make.Array();
    array->shape = shape;
    array->lengths.assign(static_cast<std::size_t>(rank), 0);
    std::uint64_t total = 1;
    for (auto& length : array->lengths) {
      if (!ReadCount(length, "array length")) return false;
      total *= static_cast<std::uint64_t>(length);
      if (total > slotBudget) return Fail("array of more values than the stream's size allows");
    }
    if (shape == ArrayShape::SingleOffset || shape == ArrayShape::JaggedOffset || shape == ArrayShape::RectangularOffset) {
      array->lowerBounds.assign(static_cast<std::size_t>(rank), 0);
      for (auto& bound : array->lowerBounds) {
        if (!ReadInt32(bound, "array bounds")) return false;
      }
    }
    if (!ReadBinaryType(array->element) || !ReadAdditionalInfo(array->element)) return false;
    if (array->element.binaryType == BinaryType::Primitive) {
      const std::size_t each = std::max<std::size_t>(1, detail::PrimitiveSize(array->element.primitive));
      if (total > Left() / each) return Fail("array of " + std::to_string(total) + " values exceeds the stream");
    }
    if (!TakeSlots(static_cast<std::size_t>(total)) || !Register(id, array.get())) return false;
    const TypeInfo& type = array->element;
    if (!ReadSlots(
            static_cast<std::size_t>(total), [&](std::size_t) -> const TypeInfo& { return type; }, array->items,
            array.get(), depth)) {
      return false;
    }
    out = std::move(array);
    return true;
  }

  // ---- the stream -----------------------------------------------------------------------

  bool ReadStream(Value& root) {
    std::uint8_t code;
    std::int32_t rootId, major, minor;
    if (!ReadByte(code, "the stream header")) return false;
    if (code != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader)) return Fail("not a BinaryFormatter stream");
    if (!wire.StreamHeader(rootId, major, minor)) return WireFail("the stream header");
    if (!detail::WireReader::SupportedVersion(major, minor)) return Fail("unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
    for (;;) {
      if (!ReadByte(code, "the record list (no message end)")) return false;
      if (code == static_cast<std::uint8_t>(RecordType::MessageEnd)) break;
      if (code == static_cast<std::uint8_t>(RecordType::BinaryLibrary)) {
        if (!ReadLibrary()) return false;
        continue;
      }
      ObjectPtr object;
      if (!ReadObjectRecord(code, 0, false, object)) return false;
      Find(object->streamId)->owner = std::move(object);
    }
    if (!Find(rootId)) return Fail("root object " + std::to_string(rootId) + " is not in the stream");
    resolving = true;
    if (!ResolveReferences()) return false;
    Entry* top = Find(rootId);
    if (!CheckGraph(top->object)) return false;
    root = Value::Of(top->Shared());
    return true;
  }

  bool ResolveReferences() {
    for (Object* owner : withReferences) {
      auto& values = owner->kind == ObjectKind::Class ? static_cast<ClassObject*>(owner)->values
                                                      : static_cast<ArrayObject*>(owner)->items;
      for (auto& v : values) {
        std::int32_t id;
        if (!IsReference(v, id)) continue;
        Entry* target = Find(id);
        if (!target) return Fail("reference to object " + std::to_string(id) + " that the stream never defines");
        if (target->owner) {
          Resolve(v, std::move(target->owner));  // the first reference takes the object over
          target->holder = &v;
        } else {
          Resolve(v, target->holder->GetObject());
        }
      }
    }
    return true;
  }

  static const std::pmr::vector<Value>* Children(const Object* o) {
    if (o->kind == ObjectKind::Class) return &static_cast<const ClassObject*>(o)->values;
    if (o->kind == ObjectKind::Array) return &static_cast<const ArrayObject*>(o)->items;
    return nullptr;
  }

  // Refuses loops and graphs whose tree expansion (what any consumer walking it as a tree would
  // copy) is out of proportion to the stream. Iterative, so a long chain cannot overflow the stack.
  // Marks every object the root reaches as done.
  bool CheckGraph(const Object* root) {
    const std::uint64_t limit = (1u << 20) + 64 * static_cast<std::uint64_t>(wire.Size());
    struct Frame {
      Entry* entry;
      std::size_t next;
      std::uint64_t cost;
    };
    std::vector<Frame> stack;
    stack.reserve(16);
    Entry* rootEntry = Find(root->streamId);
    if (root->kind == ObjectKind::String) {
      rootEntry->state = 2;
      return true;
    }
    rootEntry->state = 1;
    stack.push_back({rootEntry, 0, 1});
    while (!stack.empty()) {
      Frame& top = stack.back();
      const auto* children = Children(top.entry->object);
      if (children && top.next < children->size()) {
        const Value& child = (*children)[top.next++];
        top.cost += 1;
        const Object* c = child.IsPrimitive() ? nullptr : child.GetObject().get();
        if (!c) continue;
        if (c->kind == ObjectKind::String) {  // a leaf: no loop through it, nothing to remember
          top.cost += 1 + static_cast<const StringObject*>(c)->text.size() / 64;
          if (top.cost > limit) return Fail("object graph expands far beyond the stream's size");
          continue;
        }
        Entry* e = Find(c->streamId);
        if (e->state == 1) return Fail("reference loop through object graph");
        if (e->state == 2) {
          top.cost += e->cost;
          if (top.cost > limit) return Fail("object graph expands far beyond the stream's size");
          continue;
        }
        if (stack.size() >= static_cast<std::size_t>(maxDepth)) return Fail("objects nested deeper than " + std::to_string(maxDepth));
        e->state = 1;
        stack.push_back({e, 0, 1});
        continue;
      }
      top.entry->state = 2;
      top.entry->cost = top.cost;
      const std::uint64_t cost = top.cost;
      stack.pop_back();
      if (!stack.empty()) {
        stack.back().cost += cost;
        if (stack.back().cost > limit) return Fail("object graph expands far beyond the stream's size");
      }
    }
    return true;
  }
};

Result<Value> NrbfReader::Read(std::span<const std::uint8_t> bytes) {
  // Every count is bounded before allocation, so this is a last line against allocator failure,
  // not a path we expect to take.
  try {
    // The arena starts at about what a stream of this size makes (objects and slots take some
    // ten times the bytes of their records) and grows if it needs more.
    auto arena = std::make_shared<detail::Arena>(std::min<std::size_t>(1024 + 10 * bytes.size(), std::size_t{16} << 20));
    return Parser(bytes, detail::ObjectMaker(std::move(arena))).Run();
  } catch (const std::bad_alloc&) {
    return Result<Value>::Fail("out of memory while reading the stream");
  }
}

Result<Value> NrbfReader::ReadInto(std::span<const std::uint8_t> bytes, std::pmr::memory_resource* memory) {
  try {
    return Parser(bytes, detail::ObjectMaker(memory)).Run();
  } catch (const std::bad_alloc&) {
    return Result<Value>::Fail("out of memory while reading the stream");
  }
}

}  // namespace inward::nrbf
