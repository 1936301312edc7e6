#pragma once
// Encode's shortcut: typed records straight to stream bytes, with no value graph in between.
// The bytes are exactly what NrbfWriter makes of the graph the typed layer (NrbfRecord.h) builds:
// the same object ids from the same counter (references handed out as met, objects written
// breadth first, library records and value types taking ids too, BinaryFormatter's one-entry
// lookup cache), the same one library record, ClassWithId for a layout already written, strings
// shared by text, empty list backing arrays shared per element type, list arrays at capacity
// with their null runs. A typed graph shares nothing else, so every other reference is to a new
// object. Class layouts and element types are taken from the typed layer itself (Codec<T>), once
// per type and stream. Tests and the fuzzer compare the two paths byte for byte.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "codec/NrbfRecord.h"
#include "codec/NrbfValue.h"
#include "codec/NrbfWire.h"

namespace inward::nrbf::detail {

// The byte primitives (Byte, Little, Int32, Text, Reference, Nulls) are the shared wire writer's.
class DirectWriter : public WireWriter {
public:
  using WriteFn = void (*)(DirectWriter&, const void* object, std::size_t fill, std::int32_t id);

  explicit DirectWriter(std::string_view library);

  // The stream whose root (id 1) `write` lays out as a top-level record.
  std::vector<std::uint8_t> Run(const void* root, WriteFn write);

  // ---- ids --------------------------------------------------------------------------------
  // A reference to an object met for the first time, to be written by `write` in turn.
  void NewReference(const void* object, std::size_t fill, WriteFn write) {
    const std::int32_t id = counter++;
    previous = 0;
    queue.push_back({object, fill, write, id});
    Reference(id);
  }
  std::int32_t InlineId() { return -(counter++); }  // a value type written where it is used
  void StringSlot(std::string_view text);           // inline the first time, a reference after
  // The empty backing array shared by all lists of one element type (`key`: its .NET name).
  void SharedEmptyArray(const std::string& key, WriteFn write);

  EncodeContext& Context() { return context; }

  // ---- layouts ------------------------------------------------------------------------------
  // Library record (if due) and class record header for an object of the type `tag`.
  void ClassHeader(const void* tag, std::int32_t id, ClassInfoPtr (*make)(EncodeContext&));
  // Library record (if due) and array record header; `shape` and `element` as the writer has them.
  void ArrayHeader(const void* tag, std::int32_t id, std::size_t length, ArrayShape shape,
                   TypeInfo (*make)(EncodeContext&));

private:
  struct Pending {
    const void* object;
    std::size_t fill;
    WriteFn write;
    std::int32_t id;
  };
  struct Layout {
    const void* tag;
    ClassInfoPtr info;
    std::int32_t metadataId;  // 0: not written yet
    bool needsLibrary;
  };
  struct Element {
    const void* tag;
    TypeInfo type;
  };
  struct Shared {
    std::string_view text;  // strings: the text; empty arrays: the element's .NET name
    std::int32_t id;
  };

  void Library();
  std::size_t FindString(std::string_view text, bool& found);

  EncodeContext context;  // the typed layer's names and layouts, asked once per type
  std::int32_t counter = 1;
  // BinaryFormatter's one-entry cache: 0 (nothing that can be met again), string i + 1, or
  // shared empty array -(i + 1).
  std::int64_t previous = 0;
  std::int32_t libraryId = 0;
  std::vector<Pending> queue;
  std::size_t next = 0;
  std::vector<Layout> layouts;
  std::vector<Element> elements;
  std::vector<Shared> strings;
  std::vector<std::int32_t> stringSlots;  // open addressing into `strings`; -1 empty
  std::vector<std::pair<std::string, std::int32_t>> emptyArrays;
};

template <class T, class Enable = void>
struct Emit;

template <class T, PrimitiveType P>
struct EmitPrimitive {
  static constexpr bool primitive = true;
  static void Raw(DirectWriter& w, const T& v) {
    if constexpr (P == PrimitiveType::Boolean) w.Byte(v ? 1 : 0);
    else if constexpr (P == PrimitiveType::Single) w.Little(std::bit_cast<std::uint32_t>(v), 4);
    else if constexpr (P == PrimitiveType::Double) w.Little(std::bit_cast<std::uint64_t>(v), 8);
    else w.Little(static_cast<std::uint64_t>(static_cast<std::make_unsigned_t<T>>(v)), sizeof(T));
  }
};
template <> struct Emit<bool> : EmitPrimitive<bool, PrimitiveType::Boolean> {};
template <> struct Emit<std::int32_t> : EmitPrimitive<std::int32_t, PrimitiveType::Int32> {};
template <> struct Emit<std::int64_t> : EmitPrimitive<std::int64_t, PrimitiveType::Int64> {};
template <> struct Emit<std::uint8_t> : EmitPrimitive<std::uint8_t, PrimitiveType::Byte> {};
template <> struct Emit<float> : EmitPrimitive<float, PrimitiveType::Single> {};
template <> struct Emit<double> : EmitPrimitive<double, PrimitiveType::Double> {};

// Reference-typed (and value-type record) slots: IsNull, and Slot for a value that is not null.
template <>
struct Emit<std::string> {
  static constexpr bool primitive = false;
  static bool IsNull(const std::string&) { return false; }
  static void Slot(DirectWriter& w, const std::string& v) { w.StringSlot(v); }
};

template <class T>
struct Emit<std::optional<T>> {
  static constexpr bool primitive = false;
  static bool IsNull(const std::optional<T>& v) { return !v; }
  static void Slot(DirectWriter& w, const std::optional<T>& v) { Emit<T>::Slot(w, *v); }
};

template <class T>
struct Emit<Nullable<T>> {
  static constexpr bool primitive = false;
  static bool IsNull(const Nullable<T>& v) { return v.IsNull(); }
  static void Slot(DirectWriter& w, const Nullable<T>& v) { Emit<T>::Slot(w, v); }
};

template <class E>
ClassInfoPtr MakeClassInfo(EncodeContext& c) {
  return Codec<E>::Info(c);
}
template <class E>
TypeInfo MakeDeclared(EncodeContext& c) {
  return Codec<E>::Declared(c);
}

// An array record of `items` followed by `fill` default slots (what EncodeArray builds).
template <class E>
void EmitArray(DirectWriter& w, const std::vector<E>& items, std::size_t fill, std::int32_t id) {
  const std::size_t length = items.size() + fill;
  w.ArrayHeader(&typeTag<E>, id, length, Codec<E>::isArray ? ArrayShape::Jagged : ArrayShape::Single, &MakeDeclared<E>);
  if constexpr (Emit<E>::primitive) {
    for (const E item : items) Emit<E>::Raw(w, item);
    for (std::size_t i = 0; i < fill; ++i) Emit<E>::Raw(w, E{});
  } else if constexpr (Codec<E>::isReference) {
    std::size_t nulls = 0;
    for (const E& item : items) {
      if (Emit<E>::IsNull(item)) {
        ++nulls;
        continue;
      }
      w.Nulls(nulls);
      nulls = 0;
      Emit<E>::Slot(w, item);
    }
    w.Nulls(nulls + fill);
  } else {
    for (const E& item : items) Emit<E>::Slot(w, item);
    const E blank{};
    for (std::size_t i = 0; i < fill; ++i) Emit<E>::Slot(w, blank);
  }
}

template <class E>
struct Emit<std::vector<E>> {
  static constexpr bool primitive = false;
  static bool IsNull(const std::vector<E>&) { return false; }
  static void Slot(DirectWriter& w, const std::vector<E>& v) { w.NewReference(&v, 0, &Top); }
  static void Top(DirectWriter& w, const void* object, std::size_t fill, std::int32_t id) {
    EmitArray(w, *static_cast<const std::vector<E>*>(object), fill, id);
  }
};

template <Record T>
struct Emit<T> {
  using Traits = RecordTraits<T>;
  static constexpr bool primitive = false;
  static bool IsNull(const T&) { return false; }
  static void Slot(DirectWriter& w, const T& v) {
    if constexpr (Traits::valueType) Body(w, v, w.InlineId());
    else w.NewReference(&v, 0, &Top);
  }
  static void Top(DirectWriter& w, const void* object, std::size_t, std::int32_t id) {
    Body(w, *static_cast<const T*>(object), id);
  }
  static void Body(DirectWriter& w, const T& v, std::int32_t id) {
    w.ClassHeader(&typeTag<T>, id, &MakeClassInfo<T>);
    std::apply([&](const auto&... f) { (Member(w, v.*(f.member)), ...); }, Traits::Fields());
  }
  template <class M>
  static void Member(DirectWriter& w, const M& m) {
    if constexpr (Emit<M>::primitive) {
      Emit<M>::Raw(w, m);
    } else if (Emit<M>::IsNull(m)) {
      w.Byte(static_cast<std::uint8_t>(RecordType::ObjectNull));
    } else {
      Emit<M>::Slot(w, m);
    }
  }
};

template <class E>
struct Emit<NetList<E>> {
  static constexpr bool primitive = false;
  static bool IsNull(const NetList<E>&) { return false; }
  static void Slot(DirectWriter& w, const NetList<E>& v) { w.NewReference(&v, 0, &Top); }
  static void Top(DirectWriter& w, const void* object, std::size_t, std::int32_t id) {
    const auto& list = *static_cast<const NetList<E>*>(object);
    const std::size_t size = list.items.size();
    const std::size_t capacity = std::max<std::size_t>(size, list.capacity > 0 ? static_cast<std::size_t>(list.capacity) : 0);
    w.ClassHeader(&typeTag<NetList<E>>, id, &MakeClassInfo<NetList<E>>);
    if (capacity == 0) {
      w.SharedEmptyArray(Codec<E>::NetName(w.Context()), &Empty);
    } else {
      w.NewReference(&list, capacity - size, &Items);
    }
    w.Int32(static_cast<std::int32_t>(size));
    w.Int32(list.version);
  }
  static void Items(DirectWriter& w, const void* object, std::size_t fill, std::int32_t id) {
    EmitArray(w, static_cast<const NetList<E>*>(object)->items, fill, id);
  }
  static void Empty(DirectWriter& w, const void*, std::size_t, std::int32_t id) {
    static const std::vector<E> none;
    EmitArray(w, none, 0, id);
  }
};

}  // namespace inward::nrbf::detail
