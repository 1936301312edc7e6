#pragma once
// Typed records: declare a C++ struct's .NET class name and members once, and Encode/Decode
// (Nrbf.h) map it to and from the value model with no per-class byte code.
//
//   struct Mezcla {
//     bool isEncrypted = false;
//     std::string value, encryption, password;
//     static constexpr std::string_view nrbfClassName = "Mezcla";
//     static constexpr auto NrbfFields() {
//       return std::tuple{nrbf::Field{"isEncrypted", &Mezcla::isEncrypted},
//                         nrbf::Field{"value", &Mezcla::value},
//                         nrbf::Field{"encryption", &Mezcla::encryption},
//                         nrbf::Field{"password", &Mezcla::password}};
//     }
//   };
//   auto bytes = nrbf::Encode(nrbf::NetList<Mezcla>{...}, Settings::GetString("saves.libraryName"));
//   nrbf::Result<nrbf::NetList<Mezcla>> list = nrbf::Decode<nrbf::NetList<Mezcla>>(bytes);
//
// Fields are written in the order listed (that is the class's member order in the file). A struct
// that .NET would declare as a struct (value type) adds `static constexpr bool nrbfValueType = true;`
// and is then written inline. A type you cannot edit gets a RecordTraits specialisation instead.
//
// Member types and what they are in the stream:
//   bool, std::int32_t, std::int64_t, std::uint8_t, float, double   Boolean, Int32, Int64, Byte, Single, Double
//   std::string                 String; a null string reads as "" (and is written back as "":
//                               use Nullable<std::string> where that matters)
//   std::vector<E>              E[] (int[] is ArraySinglePrimitive, string[] ArraySingleString, a record
//                               array a BinaryArray of the class, vector<vector<E>> a jagged array);
//                               a null array reads as empty
//   a record R                  a class record (referenced; inline if a value type); null reads as R{}
//   NetList<E>                  System.Collections.Generic.List`1[[E]] with _items/_size/_version;
//                               empty lists of one element type share one backing array, as .NET's do
//   inward::Vector2             the value type UnityEngine.Vector2 {x, y: Single} (see below)
//   std::optional<T>            T, or null (nullopt) — use it wherever null must stay null
//   Nullable<T>                 T (a string, list or record) that remembers a null it was read
//                               from: reads as T{} while null, writes null again (see below)
// Reading is strict about types (an Int32 member is not read from a Byte) and lenient about
// layout: members are found by name, extra members in the stream are ignored, a missing one fails.
// Class names must match exactly; library (assembly) names are not compared.
//
// Vector2: a real Unity Vector2 lives in UnityEngine.CoreModule and BinaryFormatter refuses it, so
// there is no canonical form. We write it as a [Serializable] value type UnityEngine.Vector2 with
// members x and y (Single) in our own library, which the .NET peer test defines the same way.
#include <algorithm>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/math/Math.h"
#include "codec/NrbfValue.h"

namespace inward::nrbf {

// A .NET List<T> as stored: the items, the length of the backing array (capacity) and the change
// counter. Encode writes max(capacity, items.size()) slots; the unused ones hold null (reference
// element types) or default values (primitives and value types), as in .NET.
template <class T>
struct NetList {
  std::vector<T> items;
  std::int32_t capacity = 0;
  std::int32_t version = 0;

  // List<T>.Add: a full list doubles its capacity (0 -> 4 -> 8 ...); every change counts.
  void Add(T item) {
    if (static_cast<std::int32_t>(items.size()) >= capacity) capacity = capacity == 0 ? 4 : capacity * 2;
    items.push_back(std::move(item));
    ++version;
  }
  // List<T>'s indexer setter: a change even when the item is the one already there.
  void Set(std::size_t index, T item) {
    items[index] = std::move(item);
    ++version;
  }
  // List<T>.RemoveAt and Clear: the capacity stays.
  void RemoveAt(std::size_t index) {
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(index));
    ++version;
  }
  void Clear() {
    items.clear();
    ++version;
  }
  bool operator==(const NetList&) const = default;
};

// A reference member (std::string, NetList, a record) that the game reads as a plain T but whose
// null must survive a round trip: .NET code reading our file must find null where .NET wrote
// null. It is a T (game code uses it as one; a null one holds T{}) plus a mark set only by
// reading a null. Assigning any value clears the mark, and so does changing the T in place:
// it counts as null only while marked and still equal to T{}.
template <class T>
class Nullable : public T {
public:
  Nullable() = default;
  Nullable(const T& v) : T(v) {}
  Nullable(T&& v) : T(std::move(v)) {}
  template <class U>
    requires(std::is_constructible_v<T, U &&> && !std::is_base_of_v<T, std::remove_cvref_t<U>>)
  Nullable(U&& v) : T(std::forward<U>(v)) {}
  Nullable(const Nullable&) = default;
  Nullable(Nullable&&) = default;
  Nullable& operator=(const Nullable&) = default;
  Nullable& operator=(Nullable&&) = default;
  Nullable& operator=(const T& v) {
    T::operator=(v);
    marked = false;
    return *this;
  }
  Nullable& operator=(T&& v) {
    T::operator=(std::move(v));
    marked = false;
    return *this;
  }
  template <class U>
    requires(std::is_assignable_v<T&, U &&> && !std::is_base_of_v<Nullable, std::remove_cvref_t<U>>)
  Nullable& operator=(U&& v) {
    T::operator=(std::forward<U>(v));
    marked = false;
    return *this;
  }

  static Nullable Null() {
    Nullable n;
    n.marked = true;
    return n;
  }
  void SetNull() {
    T::operator=(T{});
    marked = true;
  }
  bool IsNull() const { return marked && static_cast<const T&>(*this) == T{}; }

  // Only between two Nullables (a template, so a string or text literal compares as T does).
  template <std::same_as<Nullable> U>
  friend bool operator==(const U& a, const U& b) {
    return a.IsNull() == b.IsNull() && static_cast<const T&>(a) == static_cast<const T&>(b);
  }

private:
  bool marked = false;
};

template <class C, class M>
struct Field {
  std::string_view name;
  M C::*member;
};
template <class C, class M>
Field(const char*, M C::*) -> Field<C, M>;

// How a record type names itself. The general case reads the statics of the struct; any other
// type is no record.
template <class T>
struct RecordTraits {};

template <class T>
  requires requires {
    T::nrbfClassName;
    T::NrbfFields();
  }
struct RecordTraits<T> {
  static constexpr std::string_view className = T::nrbfClassName;
  static constexpr auto Fields() { return T::NrbfFields(); }
  static constexpr bool valueType = requires { requires T::nrbfValueType; };
};

template <>
struct RecordTraits<Vector2> {
  static constexpr std::string_view className = "UnityEngine.Vector2";
  static constexpr auto Fields() { return std::tuple{Field{"x", &Vector2::x}, Field{"y", &Vector2::y}}; }
  static constexpr bool valueType = true;
};

template <class T>
concept Record = requires {
  { RecordTraits<T>::className } -> std::convertible_to<std::string_view>;
  RecordTraits<T>::Fields();
};

namespace detail {

struct EncodeContext {
  std::string library;
  ObjectMaker make;  // heap by default; Encode puts its temporary graph in an arena
  std::unordered_map<const void*, ClassInfoPtr> classInfos;  // one per C++ type (key: a per-type tag)
  // Zero-length list backing arrays, shared per element type: .NET's empty lists all point at
  // one static empty array, so a second one is a reference to the first.
  std::unordered_map<std::string, ObjectPtr> emptyArrays;
};

class DecodeContext {
public:
  bool Fail(std::string message) {
    if (error.empty()) error = std::move(message);
    return false;
  }
  // Called on the way out of a failed decode: builds the path lazily, so success costs nothing.
  bool Trail(std::string segment) {
    trail.push_back(std::move(segment));
    return false;
  }
  std::string Message() const;

  // Class layouts already found to list a record type's fields in its own order, name for name
  // (key: the type's tag), so later objects of that layout skip the name comparisons.
  bool InOrder(const void* tag, const ClassInfo* info) const {
    for (const auto& [t, i] : inOrder) {
      if (t == tag && i == info) return true;
    }
    return false;
  }
  void SetInOrder(const void* tag, const ClassInfo* info) { inOrder.emplace_back(tag, info); }

private:
  std::string error;
  std::vector<std::string> trail;  // innermost first
  std::vector<std::pair<const void*, const ClassInfo*>> inOrder;
};

std::string QualifiedSystemName(std::string_view typeName);  // "System.Int32, mscorlib, ..."
std::string Describe(const Value& v);                         // "Int32", "String", "class Mezcla", "null"
// The generic argument's type name of "System.Collections.Generic.List`1[[Name, Library]]", or
// empty when `className` is not a generic list.
std::string_view ListElementName(std::string_view className);
std::string ListClassName(std::string_view elementQualifiedName);
// Type names compared without their assembly parts ("List`1[[Mezcla, A]]" equals "List`1[[Mezcla, B]]").
bool SameTypeName(std::string_view a, std::string_view b);

template <class T>
inline const char typeTag = 0;

template <class T, class Enable = void>
struct Codec {
  static_assert(sizeof(T) == 0,
                "no stream mapping for this member type: use bool, std::int32_t, std::int64_t, std::uint8_t, "
                "float, double, std::string, std::vector<...>, NetList<...>, std::optional<...>, inward::Vector2 "
                "or a record (nrbfClassName + NrbfFields)");
};

template <class T, PrimitiveType P>
struct PrimitiveCodec {
  static constexpr bool isReference = false;
  static constexpr bool isArray = false;
  static TypeInfo Declared(EncodeContext&) { return TypeInfo::Primitive(P); }
  static std::string NetName(EncodeContext&) { return "System." + std::string(ToString(P)); }
  static std::string Qualified(EncodeContext& c) { return QualifiedSystemName(NetName(c)); }
  static std::string Library(EncodeContext&) { return {}; }
  static Value Encode(const T& v, EncodeContext&) {
    if constexpr (P == PrimitiveType::Boolean) return Value::Boolean(v);
    else if constexpr (P == PrimitiveType::Int32) return Value::Int32(v);
    else if constexpr (P == PrimitiveType::Int64) return Value::Int64(v);
    else if constexpr (P == PrimitiveType::Byte) return Value::Byte(v);
    else if constexpr (P == PrimitiveType::Single) return Value::Single(v);
    else return Value::Double(v);
  }
  static bool Decode(const Value& v, T& out, DecodeContext& c) {
    std::optional<T> got;
    if constexpr (P == PrimitiveType::Boolean) got = v.AsBoolean();
    else if constexpr (P == PrimitiveType::Int32) got = v.AsInt32();
    else if constexpr (P == PrimitiveType::Int64) got = v.AsInt64();
    else if constexpr (P == PrimitiveType::Byte) got = v.AsByte();
    else if constexpr (P == PrimitiveType::Single) got = v.AsSingle();
    else got = v.AsDouble();
    if (!got) return c.Fail("expected " + std::string(ToString(P)) + ", found " + Describe(v));
    out = *got;
    return true;
  }
};

template <> struct Codec<bool> : PrimitiveCodec<bool, PrimitiveType::Boolean> {};
template <> struct Codec<std::int32_t> : PrimitiveCodec<std::int32_t, PrimitiveType::Int32> {};
template <> struct Codec<std::int64_t> : PrimitiveCodec<std::int64_t, PrimitiveType::Int64> {};
template <> struct Codec<std::uint8_t> : PrimitiveCodec<std::uint8_t, PrimitiveType::Byte> {};
template <> struct Codec<float> : PrimitiveCodec<float, PrimitiveType::Single> {};
template <> struct Codec<double> : PrimitiveCodec<double, PrimitiveType::Double> {};

template <>
struct Codec<std::string> {
  static constexpr bool isReference = true;
  static constexpr bool isArray = false;
  static TypeInfo Declared(EncodeContext&) { return TypeInfo::String(); }
  static std::string NetName(EncodeContext&) { return "System.String"; }
  static std::string Qualified(EncodeContext& c) { return QualifiedSystemName(NetName(c)); }
  static std::string Library(EncodeContext&) { return {}; }
  static Value Encode(const std::string& v, EncodeContext& c) { return Value::Of(c.make.String(v)); }
  static bool Decode(const Value& v, std::string& out, DecodeContext& c) {
    if (v.IsNull()) {
      out.clear();
      return true;
    }
    const std::string* s = v.AsString();
    if (!s) return c.Fail("expected String, found " + Describe(v));
    out = *s;
    return true;
  }
};

template <class T>
struct Codec<std::optional<T>> {
  static_assert(Codec<T>::isReference, "std::optional is for members that .NET can hold as null (strings, arrays, lists, classes)");
  static constexpr bool isReference = true;
  static constexpr bool isArray = Codec<T>::isArray;
  static TypeInfo Declared(EncodeContext& c) { return Codec<T>::Declared(c); }
  static std::string NetName(EncodeContext& c) { return Codec<T>::NetName(c); }
  static std::string Qualified(EncodeContext& c) { return Codec<T>::Qualified(c); }
  static std::string Library(EncodeContext& c) { return Codec<T>::Library(c); }
  static Value Encode(const std::optional<T>& v, EncodeContext& c) { return v ? Codec<T>::Encode(*v, c) : Value(); }
  static bool Decode(const Value& v, std::optional<T>& out, DecodeContext& c) {
    if (v.IsNull()) {
      out.reset();
      return true;
    }
    out.emplace();
    return Codec<T>::Decode(v, *out, c);
  }
};

template <class T>
struct Codec<Nullable<T>> {
  static_assert(Codec<T>::isReference, "Nullable is for members that .NET can hold as null (strings, lists, classes)");
  static constexpr bool isReference = true;
  static constexpr bool isArray = Codec<T>::isArray;
  static TypeInfo Declared(EncodeContext& c) { return Codec<T>::Declared(c); }
  static std::string NetName(EncodeContext& c) { return Codec<T>::NetName(c); }
  static std::string Qualified(EncodeContext& c) { return Codec<T>::Qualified(c); }
  static std::string Library(EncodeContext& c) { return Codec<T>::Library(c); }
  static Value Encode(const Nullable<T>& v, EncodeContext& c) { return v.IsNull() ? Value() : Codec<T>::Encode(v, c); }
  static bool Decode(const Value& v, Nullable<T>& out, DecodeContext& c) {
    if (v.IsNull()) {
      out.SetNull();
      return true;
    }
    out = T{};
    return Codec<T>::Decode(v, out, c);
  }
};

// The declared type of a member holding an array of E (int[], string[], Mezcla[], List`1[[..]][]).
template <class E>
TypeInfo ArrayDeclared(EncodeContext& c) {
  TypeInfo element = Codec<E>::Declared(c);
  if (element.binaryType == BinaryType::Primitive) return TypeInfo::PrimitiveArray(element.primitive);
  if (element.binaryType == BinaryType::String) return TypeInfo::StringArray();
  std::string library = Codec<E>::Library(c);
  if (library.empty()) return TypeInfo::SystemClass(Codec<E>::NetName(c) + "[]");
  return TypeInfo::Class(Codec<E>::NetName(c) + "[]", std::move(library));
}

// A new array object of E: `items`, then `fill` default slots (null for reference types).
template <class E>
Value EncodeArray(const std::vector<E>& items, std::size_t fill, EncodeContext& c) {
  auto array = c.make.Array();
  array->element = Codec<E>::Declared(c);
  array->shape = Codec<E>::isArray ? ArrayShape::Jagged : ArrayShape::Single;
  array->items.reserve(items.size() + fill);
  for (const E& item : items) array->items.push_back(Codec<E>::Encode(item, c));
  if constexpr (Codec<E>::isReference) {
    array->items.resize(items.size() + fill);
  } else {
    // Inline value types are written out per slot, so the default slots may share one object.
    const Value blank = Codec<E>::Encode(E{}, c);
    array->items.resize(items.size() + fill, blank);
  }
  array->lengths = {static_cast<std::int32_t>(array->items.size())};
  return Value::Of(std::move(array));
}

// Decodes the first `count` items of a one-dimension array value (into locals, so that
// std::vector<bool> works too).
template <class E>
bool DecodeArrayItems(const ArrayObject& array, std::size_t count, std::vector<E>& out, DecodeContext& c) {
  out.clear();
  out.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    E item{};
    if (!Codec<E>::Decode(array.items[i], item, c)) return c.Trail("[" + std::to_string(i) + "]");
    out.push_back(std::move(item));
  }
  return true;
}

inline bool IsOneDimension(const ArrayObject& a) {
  return a.lengths.size() == 1 && a.lowerBounds.empty() && a.items.size() == static_cast<std::size_t>(a.lengths[0]);
}

template <class E>
struct Codec<std::vector<E>> {
  static constexpr bool isReference = true;
  static constexpr bool isArray = true;
  static TypeInfo Declared(EncodeContext& c) { return ArrayDeclared<E>(c); }
  static std::string NetName(EncodeContext& c) { return Codec<E>::NetName(c) + "[]"; }
  static std::string Library(EncodeContext& c) { return Codec<E>::Library(c); }
  static std::string Qualified(EncodeContext& c) {
    std::string library = Library(c);
    return library.empty() ? QualifiedSystemName(NetName(c)) : NetName(c) + ", " + library;
  }
  static Value Encode(const std::vector<E>& v, EncodeContext& c) { return EncodeArray(v, 0, c); }
  static bool Decode(const Value& v, std::vector<E>& out, DecodeContext& c) {
    if (v.IsNull()) {
      out.clear();
      return true;
    }
    const ArrayObject* array = v.AsArray();
    if (!array || !IsOneDimension(*array)) return c.Fail("expected a one-dimension array, found " + Describe(v));
    return DecodeArrayItems(*array, array->items.size(), out, c);
  }
};

template <Record T>
struct Codec<T> {
  using Traits = RecordTraits<T>;
  static constexpr bool isReference = !Traits::valueType;
  static constexpr bool isArray = false;
  static TypeInfo Declared(EncodeContext& c) { return TypeInfo::Class(std::string(Traits::className), c.library); }
  static std::string NetName(EncodeContext&) { return std::string(Traits::className); }
  static std::string Library(EncodeContext& c) { return c.library; }
  static std::string Qualified(EncodeContext& c) { return NetName(c) + ", " + c.library; }

  static const ClassInfoPtr& Info(EncodeContext& c) {
    ClassInfoPtr& info = c.classInfos[&typeTag<T>];
    if (!info) {
      auto made = std::make_shared<ClassInfo>();
      made->name = std::string(Traits::className);
      made->libraryName = c.library;
      std::apply([&](const auto&... f) { (made->members.push_back({std::string(f.name), MemberDeclared(f, c)}), ...); },
                 Traits::Fields());
      info = std::move(made);
    }
    return info;
  }
  template <class F>
  static TypeInfo MemberDeclared(const F& f, EncodeContext& c) {
    using M = std::remove_cvref_t<decltype(std::declval<const T&>().*(f.member))>;
    return Codec<M>::Declared(c);
  }

  static Value Encode(const T& v, EncodeContext& c) {
    auto object = c.make.Class();
    object->info = Info(c);
    object->isValueType = Traits::valueType;
    object->values.reserve(object->info->members.size());
    std::apply([&](const auto&... f) { (EncodeField(v, f, object->values, c), ...); }, Traits::Fields());
    return Value::Of(std::move(object));
  }
  template <class F>
  static void EncodeField(const T& v, const F& f, std::pmr::vector<Value>& values, EncodeContext& c) {
    using M = std::remove_cvref_t<decltype(v.*(f.member))>;
    values.push_back(Codec<M>::Encode(v.*(f.member), c));
  }

  static bool Decode(const Value& v, T& out, DecodeContext& c) {
    if (v.IsNull()) {
      out = T{};
      return true;
    }
    const ClassObject* object = v.AsClass();
    if (!object || !object->info || object->info->name != Traits::className) {
      return c.Fail("expected class " + std::string(Traits::className) + ", found " + Describe(v));
    }
    const ClassInfo* info = object->info.get();
    if (object->values.size() == info->members.size() && c.InOrder(&typeTag<T>, info)) {
      std::size_t index = 0;
      return std::apply([&](const auto&... f) { return (DecodeAt(*object, index++, f, out, c) && ...); }, Traits::Fields());
    }
    std::size_t index = 0;
    bool inOrder = object->values.size() == info->members.size();
    const bool ok = std::apply([&](const auto&... f) { return (DecodeField(*object, index++, f, out, c, inOrder) && ...); },
                               Traits::Fields());
    if (ok && inOrder) c.SetInOrder(&typeTag<T>, info);
    return ok;
  }
  template <class F>
  static bool DecodeAt(const ClassObject& object, std::size_t index, const F& f, T& out, DecodeContext& c) {
    using M = std::remove_cvref_t<decltype(out.*(f.member))>;
    if (!Codec<M>::Decode(object.values[index], out.*(f.member), c)) return c.Trail("." + std::string(f.name));
    return true;
  }
  template <class F>
  static bool DecodeField(const ClassObject& object, std::size_t index, const F& f, T& out, DecodeContext& c, bool& inOrder) {
    using M = std::remove_cvref_t<decltype(out.*(f.member))>;
    const auto& members = object.info->members;
    // Streams written by us or by .NET keep the declared order; look the name up only if not.
    const bool here = index < members.size() && members[index].name == f.name;
    inOrder = inOrder && here;
    const Value* value = here ? &object.values[index] : object.Find(f.name);
    if (!value) return c.Fail("class " + std::string(Traits::className) + " has no member " + std::string(f.name));
    if (!Codec<M>::Decode(*value, out.*(f.member), c)) return c.Trail("." + std::string(f.name));
    return true;
  }
};

template <class E>
struct Codec<NetList<E>> {
  static constexpr bool isReference = true;
  static constexpr bool isArray = false;
  static TypeInfo Declared(EncodeContext& c) { return TypeInfo::SystemClass(NetName(c)); }
  static std::string NetName(EncodeContext& c) { return ListClassName(Codec<E>::Qualified(c)); }
  static std::string Library(EncodeContext&) { return {}; }
  static std::string Qualified(EncodeContext& c) { return QualifiedSystemName(NetName(c)); }

  static const ClassInfoPtr& Info(EncodeContext& c) {
    ClassInfoPtr& info = c.classInfos[&typeTag<NetList<E>>];
    if (!info) {
      auto made = std::make_shared<ClassInfo>();
      made->name = NetName(c);
      made->members = {{"_items", ArrayDeclared<E>(c)},
                       {"_size", TypeInfo::Primitive(PrimitiveType::Int32)},
                       {"_version", TypeInfo::Primitive(PrimitiveType::Int32)}};
      info = std::move(made);
    }
    return info;
  }

  static Value Encode(const NetList<E>& list, EncodeContext& c) {
    const std::size_t size = list.items.size();
    const std::size_t capacity = std::max<std::size_t>(size, list.capacity > 0 ? static_cast<std::size_t>(list.capacity) : 0);
    Value items;
    if (capacity == 0) {
      ObjectPtr& shared = c.emptyArrays[Codec<E>::NetName(c)];
      if (!shared) shared = EncodeArray(list.items, 0, c).GetObject();
      items = Value::Of(shared);
    } else {
      items = EncodeArray(list.items, capacity - size, c);
    }
    auto object = c.make.Class();
    object->info = Info(c);
    object->values.reserve(3);
    object->values.push_back(std::move(items));
    object->values.push_back(Value::Int32(static_cast<std::int32_t>(size)));
    object->values.push_back(Value::Int32(list.version));
    return Value::Of(std::move(object));
  }

  static bool Decode(const Value& v, NetList<E>& out, DecodeContext& c) {
    out = NetList<E>{};
    if (v.IsNull()) return true;
    const ClassObject* object = v.AsClass();
    EncodeContext names;  // library names are not compared
    if (!object || !object->info ||
        !SameTypeName(ListElementName(object->info->name), Codec<E>::NetName(names))) {
      return c.Fail("expected a list of " + Codec<E>::NetName(names) + ", found " + Describe(v));
    }
    const Value* items = object->Find("_items");
    const Value* size = object->Find("_size");
    const Value* version = object->Find("_version");
    if (!items || !size || !version) return c.Fail("list without _items, _size and _version");
    std::int32_t count = 0;
    if (!Codec<std::int32_t>::Decode(*size, count, c)) return c.Trail("._size");
    if (!Codec<std::int32_t>::Decode(*version, out.version, c)) return c.Trail("._version");
    if (items->IsNull()) {
      if (count != 0) return c.Fail("list of " + std::to_string(count) + " items without a backing array");
      return true;
    }
    const ArrayObject* array = items->AsArray();
    if (!array || !IsOneDimension(*array)) return c.Fail("list backing array expected, found " + Describe(*items));
    if (count < 0 || static_cast<std::size_t>(count) > array->items.size()) {
      return c.Fail("list size " + std::to_string(count) + " outside its capacity " + std::to_string(array->items.size()));
    }
    out.capacity = static_cast<std::int32_t>(array->items.size());
    return DecodeArrayItems(*array, static_cast<std::size_t>(count), out.items, c);
  }
};

}  // namespace detail
}  // namespace inward::nrbf
