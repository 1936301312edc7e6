#pragma once
// The generic value model of an [MS-NRBF] stream (what .NET's BinaryFormatter writes): a root
// value and the graph of objects below it. The reader builds it, the writer lays it out, and the
// typed records of NrbfRecord.h map C++ structs to and from it. See Nrbf.h for the overview.
//
// Ownership: objects are held by shared pointers. Two slots that hold the same pointer are one
// .NET object: the writer writes it once and refers to it from the second slot, and the reader
// gives every reference to one object the same pointer. Strings are the exception on writing:
// equal texts are always written once (see NrbfWriter.h). A graph from the reader never has a
// loop; the writer also accepts loops through referenced (not inline) objects.
// Memory: the slot arrays are std::pmr vectors. Objects made with MakeClass / MakeArray (or
// constructed directly) use the heap; the reader places a whole stream's objects in one arena
// that lives until the last of them is released, so a read graph is one unit: change it from one
// thread at a time.
#include <bit>
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace inward::nrbf {

// The primitive types of the format, with their wire codes. (Codes 17 Null and 18 String exist
// only in remoting messages, which we refuse.)
enum class PrimitiveType : std::uint8_t {
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
};

// How a member's or an array element's type is declared on the wire.
enum class BinaryType : std::uint8_t {
  Primitive = 0,       // raw primitive bytes, no record
  String = 1,          // a string record (or null / reference)
  Object = 2,          // anything (System.Object)
  SystemClass = 3,     // a class of the runtime library, named ("System.Int32[][]", List`1[[...]])
  Class = 4,           // a class of a named library ("Mezcla", "Mezcla[]")
  ObjectArray = 5,     // object[]
  StringArray = 6,     // string[]
  PrimitiveArray = 7,  // int[], bool[], ...
};

// Shapes of the BinaryArray record.
enum class ArrayShape : std::uint8_t {
  Single = 0,
  Jagged = 1,
  Rectangular = 2,
  SingleOffset = 3,
  JaggedOffset = 4,
  RectangularOffset = 5,
};

std::string_view ToString(PrimitiveType type);

// Declared type of a class member or of an array's elements.
struct TypeInfo {
  BinaryType binaryType = BinaryType::Object;
  PrimitiveType primitive = PrimitiveType::Int32;  // meaningful for Primitive and PrimitiveArray only
  std::string className;                           // SystemClass and Class: the full .NET type name
  std::string libraryName;                         // Class: the library (assembly) name; else empty

  static TypeInfo Primitive(PrimitiveType type) { return {BinaryType::Primitive, type, {}, {}}; }
  static TypeInfo PrimitiveArray(PrimitiveType type) { return {BinaryType::PrimitiveArray, type, {}, {}}; }
  static TypeInfo String() { return {BinaryType::String, PrimitiveType::Int32, {}, {}}; }
  static TypeInfo Object() { return {BinaryType::Object, PrimitiveType::Int32, {}, {}}; }
  static TypeInfo StringArray() { return {BinaryType::StringArray, PrimitiveType::Int32, {}, {}}; }
  static TypeInfo ObjectArray() { return {BinaryType::ObjectArray, PrimitiveType::Int32, {}, {}}; }
  static TypeInfo SystemClass(std::string name) { return {BinaryType::SystemClass, PrimitiveType::Int32, std::move(name), {}}; }
  static TypeInfo Class(std::string name, std::string library) {
    return {BinaryType::Class, PrimitiveType::Int32, std::move(name), std::move(library)};
  }
  bool operator==(const TypeInfo& other) const;
};

struct MemberInfo {
  std::string name;
  TypeInfo type;
  bool operator==(const MemberInfo&) const = default;
};

// A class's layout, shared by every object of the class in one stream (ClassWithId records
// point back at it). An empty libraryName marks a class of the runtime library (mscorlib).
struct ClassInfo {
  std::string name;  // full .NET type name, e.g. "Mezcla" or "System.Collections.Generic.List`1[[...]]"
  std::string libraryName;
  std::vector<MemberInfo> members;

  // Index of the member with this exact name, or -1.
  int IndexOf(std::string_view memberName) const;
  bool SameLayout(const ClassInfo& other) const;
};
using ClassInfoPtr = std::shared_ptr<const ClassInfo>;

enum class ObjectKind : std::uint8_t { String, Class, Array };

// Base of the three object kinds. Not polymorphic: look at `kind` and use the As... accessors of
// Value (shared_ptr keeps the right deleter, so no virtual destructor is needed).
struct Object {
  explicit Object(ObjectKind k) : kind(k) {}
  ObjectKind kind;
  // The object's id in the stream it was read from (0 for objects made in code). Informative:
  // the writer hands out its own ids.
  std::int32_t streamId = 0;
};
using ObjectPtr = std::shared_ptr<Object>;

class Value;

struct StringObject : Object {
  explicit StringObject(std::string t) : Object(ObjectKind::String), text(std::move(t)) {}
  std::string text;  // UTF-8; the reader replaces ill-formed sequences with U+FFFD as .NET does
};

struct ClassObject;
struct ArrayObject;

// One slot of the graph: null, a primitive, or an object (string, class or array).
// Copying a Value copies the pointer, not the object.
class Value {
public:
  enum class Kind : std::uint8_t { Null, Primitive, Object };

  Value() = default;  // null
  static Value Boolean(bool v) { return FromBits(PrimitiveType::Boolean, v ? 1u : 0u); }
  static Value Byte(std::uint8_t v) { return FromBits(PrimitiveType::Byte, v); }
  static Value SByte(std::int8_t v) { return FromBits(PrimitiveType::SByte, static_cast<std::uint8_t>(v)); }
  static Value Int16(std::int16_t v) { return FromBits(PrimitiveType::Int16, static_cast<std::uint16_t>(v)); }
  static Value UInt16(std::uint16_t v) { return FromBits(PrimitiveType::UInt16, v); }
  static Value Int32(std::int32_t v) { return FromBits(PrimitiveType::Int32, static_cast<std::uint32_t>(v)); }
  static Value UInt32(std::uint32_t v) { return FromBits(PrimitiveType::UInt32, v); }
  static Value Int64(std::int64_t v) { return FromBits(PrimitiveType::Int64, static_cast<std::uint64_t>(v)); }
  static Value UInt64(std::uint64_t v) { return FromBits(PrimitiveType::UInt64, v); }
  static Value Single(float v);
  static Value Double(double v);
  static Value Char(char32_t codePoint) { return FromBits(PrimitiveType::Char, codePoint); }
  static Value TimeSpan(std::int64_t ticks) { return FromBits(PrimitiveType::TimeSpan, static_cast<std::uint64_t>(ticks)); }
  static Value DateTime(std::uint64_t rawBits) { return FromBits(PrimitiveType::DateTime, rawBits); }
  // .NET writes a decimal as its invariant text ("1.5"); it is kept as that text.
  static Value Decimal(std::string text);
  // Any fixed-size primitive from its raw little-endian bits (Boolean: 0 or 1; Char: code point).
  static Value FromBits(PrimitiveType type, std::uint64_t bits);
  static Value String(std::string text);
  // Wraps an object; a null pointer gives a null value.
  static Value Of(ObjectPtr object);

  Kind GetKind() const { return kind == Kind::Object && !object ? Kind::Null : kind; }
  bool IsNull() const { return GetKind() == Kind::Null; }
  bool IsPrimitive() const { return kind == Kind::Primitive; }
  // Meaningful when IsPrimitive().
  PrimitiveType GetPrimitiveType() const { return type; }
  std::uint64_t Bits() const { return bits; }

  // Each gives nullopt unless the value is a primitive of exactly that type.
  std::optional<bool> AsBoolean() const { return Is(PrimitiveType::Boolean) ? std::optional<bool>(bits != 0) : std::nullopt; }
  std::optional<std::int32_t> AsInt32() const {
    return Is(PrimitiveType::Int32) ? std::optional<std::int32_t>(static_cast<std::int32_t>(static_cast<std::uint32_t>(bits))) : std::nullopt;
  }
  std::optional<std::int64_t> AsInt64() const {
    return Is(PrimitiveType::Int64) ? std::optional<std::int64_t>(static_cast<std::int64_t>(bits)) : std::nullopt;
  }
  std::optional<std::uint8_t> AsByte() const {
    return Is(PrimitiveType::Byte) ? std::optional<std::uint8_t>(static_cast<std::uint8_t>(bits)) : std::nullopt;
  }
  std::optional<float> AsSingle() const {
    return Is(PrimitiveType::Single) ? std::optional<float>(std::bit_cast<float>(static_cast<std::uint32_t>(bits))) : std::nullopt;
  }
  std::optional<double> AsDouble() const {
    return Is(PrimitiveType::Double) ? std::optional<double>(std::bit_cast<double>(bits)) : std::nullopt;
  }
  // The text of a Decimal primitive, else null.
  const std::string* AsDecimalText() const;

  // Object accessors: null unless the value holds an object of that kind.
  const std::string* AsString() const;
  const ClassObject* AsClass() const;
  const ArrayObject* AsArray() const;
  const ObjectPtr& GetObject() const { return object; }

  // Same kind and same primitive bits / same object pointer (not a deep comparison).
  bool SameAs(const Value& other) const;

private:
  friend class NrbfReader;
  bool Is(PrimitiveType t) const { return kind == Kind::Primitive && type == t; }
  Kind kind = Kind::Null;
  PrimitiveType type = PrimitiveType::Int32;
  // The reader parks an unresolved reference here (isReference, bits = object id) until the
  // whole stream is read; no Value handed out by the API is left in that state.
  bool isReference = false;
  std::uint64_t bits = 0;
  ObjectPtr object;  // the object; for a Decimal primitive, a StringObject with its text
};

struct ClassObject : Object {
  explicit ClassObject(std::pmr::memory_resource* memory = std::pmr::get_default_resource())
      : Object(ObjectKind::Class), values(memory) {}
  ClassInfoPtr info;
  std::pmr::vector<Value> values;  // one per member of `info`, same order
  // A .NET value type (struct) in a typed slot: written inline, with a negative id, where it is
  // used (never referenced). The reader sets it for every class record nested inside another.
  bool isValueType = false;

  // The value of the member with this name, or null when there is no such member.
  const Value* Find(std::string_view memberName) const;
};

struct ArrayObject : Object {
  explicit ArrayObject(std::pmr::memory_resource* memory = std::pmr::get_default_resource())
      : Object(ObjectKind::Array), items(memory) {}
  ArrayShape shape = ArrayShape::Single;
  std::vector<std::int32_t> lengths{0};  // one per dimension; their product is items.size()
  std::vector<std::int32_t> lowerBounds;  // one per dimension for the ...Offset shapes, else empty
  TypeInfo element;                       // declared element type
  std::pmr::vector<Value> items;          // row-major; primitives when element is Primitive
};

// Builders for the common objects (each returns a new heap object wrapped in a Value).
Value MakeClass(ClassInfoPtr info, std::vector<Value> values, bool isValueType = false);
Value MakeArray(TypeInfo element, std::vector<Value> items);  // single-dimension, zero-based

namespace detail {

// One block of memory for a whole graph. Objects made in it hold a reference to it from their
// control blocks, so it goes when the last object of the graph goes.
class Arena {
public:
  explicit Arena(std::size_t initialBytes) : resource(initialBytes) {}
  std::pmr::memory_resource* Resource() { return &resource; }

private:
  std::pmr::monotonic_buffer_resource resource;
};

template <class T>
struct ArenaAllocator {
  using value_type = T;
  std::shared_ptr<Arena> arena;
  explicit ArenaAllocator(std::shared_ptr<Arena> a) : arena(std::move(a)) {}
  template <class U>
  ArenaAllocator(const ArenaAllocator<U>& other) : arena(other.arena) {}  // NOLINT: rebinding
  T* allocate(std::size_t n) { return static_cast<T*>(arena->Resource()->allocate(n * sizeof(T), alignof(T))); }
  void deallocate(T*, std::size_t) noexcept {}  // the arena frees everything at once
  template <class U>
  bool operator==(const ArenaAllocator<U>& other) const { return arena == other.arena; }
};

// Makes the objects of a graph: on the heap, in a shared arena (the reader's: the objects keep it
// alive), or in a memory resource the caller keeps alive until every object is gone (Encode's
// temporary graph).
class ObjectMaker {
public:
  ObjectMaker() = default;
  explicit ObjectMaker(std::shared_ptr<Arena> arena) : owned(std::move(arena)), memory(owned->Resource()) {}
  explicit ObjectMaker(std::pmr::memory_resource* scoped) : memory(scoped), scopedArena(true) {}

  std::shared_ptr<ClassObject> Class() const { return Make<ClassObject>(memory); }
  std::shared_ptr<ArrayObject> Array() const { return Make<ArrayObject>(memory); }
  std::shared_ptr<StringObject> String(std::string text) const { return Make<StringObject>(std::move(text)); }

private:
  template <class T, class... Args>
  std::shared_ptr<T> Make(Args&&... args) const {
    if (owned) return std::allocate_shared<T>(ArenaAllocator<T>(owned), std::forward<Args>(args)...);
    if (scopedArena) return std::allocate_shared<T>(std::pmr::polymorphic_allocator<T>(memory), std::forward<Args>(args)...);
    return std::make_shared<T>(std::forward<Args>(args)...);
  }
  std::shared_ptr<Arena> owned;
  std::pmr::memory_resource* memory = std::pmr::get_default_resource();
  bool scopedArena = false;
};

}  // namespace detail

}  // namespace inward::nrbf

namespace inward::nrbf {

// What the codec's operations return: a value, or no value and a message saying what was wrong
// and where ("at byte 118: ..."). The message never holds save data beyond names and counts.
template <class T>
struct Result {
  std::optional<T> value;
  std::string error;

  static Result Ok(T v) { return Result{std::move(v), {}}; }
  static Result Fail(std::string message) { return Result{std::nullopt, std::move(message)}; }
  explicit operator bool() const { return value.has_value(); }
  const T& operator*() const { return *value; }
  T& operator*() { return *value; }
  const T* operator->() const { return &*value; }
  T* operator->() { return &*value; }
};

}  // namespace inward::nrbf
