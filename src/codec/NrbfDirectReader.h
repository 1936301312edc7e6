#pragma once
// Decode's shortcut: stream bytes straight into typed records, with no value graph in between,
// for streams laid out the way BinaryFormatter (and our writer) lays records out: class records
// with their member types, ClassWithId reuse, strings inline, arrays as their own records, null
// runs in arrays, and every reference pointing forward at the next top-level record in the order
// the references were met. The moment a stream differs (a back reference, an unreachable or
// out-of-order object, members out of order or extra, a record we do not take here, a text that
// is not well-formed UTF-8, a count beyond a budget) the shortcut gives up without a message and
// Decode reads the stream the generic way, so every answer, refusals included, is the generic one.
// Every count is bounded by the bytes left or the generic reader's slot budget before anything
// is allocated, and depth in the graph (inline or through references) by maxDepth, below the
// generic reader's limit. With no reference shared, the graph's tree expansion is the stream's
// own slots, so the generic size-of-expansion refusal never applies to what is taken here.
#include <bit>
#include <cstdint>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "codec/NrbfWire.h"
#include "codec/NrbfReader.h"
#include "codec/NrbfRecord.h"
#include "codec/text/Utf8.h"

namespace inward::nrbf::detail {

// The byte reads (Byte, Bits, Int32, Count, Text, NullRun, Left) are the shared wire reader's,
// with the same bounds as the generic reader's.
class DirectReader : public WireReader {
public:
  static constexpr int maxDepth = 32;
  using ReadFn = bool (*)(DirectReader&, std::uint8_t code, void* out, int depth);

  explicit DirectReader(std::span<const std::uint8_t> bytes)
      : WireReader(bytes), slotBudget(NrbfReader::baseSlotBudget + NrbfReader::slotsPerByte * bytes.size()) {}

  // Reads the stream with `read` filling `root` from the root's record; false: not for us.
  bool Run(void* root, ReadFn read) {
    std::uint8_t code;
    std::int32_t rootId, major, minor;
    if (!Byte(code) || code != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader)) return false;
    if (!StreamHeader(rootId, major, minor) || !SupportedVersion(major, minor)) return false;
    if (!Refer(rootId, root, read, 0)) return false;
    for (;;) {
      if (!Byte(code)) return false;
      if (code == static_cast<std::uint8_t>(RecordType::MessageEnd)) break;
      if (code == static_cast<std::uint8_t>(RecordType::BinaryLibrary)) {
        if (!ReadLibrary()) return false;
        continue;
      }
      // Every object record starts with its id: it must be the next one referred to.
      std::int32_t id;
      if (next >= pending.size() || !Peek32(id) || id != pending[next].id) return false;
      const Pending p = pending[next++];
      if (!p.read(*this, code, p.out, p.depth)) return false;
    }
    return next == pending.size();
  }

  // ---- text ----------------------------------------------------------------------------
  // A name we compare: taken only when well-formed (a repaired name could never match ours).
  bool Name(std::string_view& out) { return Text(out) && text::IsValidUtf8(out); }
  bool StringValue(std::string& out) {
    std::string_view raw;
    if (!Text(raw)) return false;
    if (text::IsValidUtf8(raw)) out.assign(raw);
    else out = text::SanitizeUtf8(raw);
    return true;
  }

  // ---- bookkeeping --------------------------------------------------------------------
  bool TakeSlots(std::size_t n) {
    if (n > slotBudget) return false;
    slotBudget -= n;
    return true;
  }

  // Marks an object id as defined; false for id 0, a second definition, or an id too far out
  // for the dense tables (the generic reader takes those).
  bool Define(std::int32_t id) {
    std::uint8_t* slot = IdSlot(id, true);
    if (!slot || *slot) return false;
    *slot = 1;
    return true;
  }
  bool Defined(std::int32_t id) {
    const std::uint8_t* slot = IdSlot(id, false);
    return slot && *slot;
  }

  // A reference: taken only to an object not seen yet, which must then come in turn. `depth` is
  // the object's depth in the graph (its referrer's + 1), so chains of references stay bounded.
  bool Refer(std::int32_t id, void* out, ReadFn read, int depth) {
    if (id == 0 || Defined(id)) return false;
    pending.push_back({id, out, read, depth});
    return true;
  }

  bool ReadLibrary() {
    std::int32_t id;
    std::string_view name;
    if (!Int32(id) || !Text(name) || HasLibrary(id) || libraries.size() >= maxTables) return false;
    libraries.push_back(id);
    return true;
  }
  bool HasLibrary(std::int32_t id) const {
    for (std::int32_t l : libraries) {
      if (l == id) return true;
    }
    return false;
  }

  // ---- class layouts ------------------------------------------------------------------
  struct Member {
    std::string_view name;
    BinaryType type;
    PrimitiveType primitive;
  };
  struct Layout {
    std::int32_t id;
    std::string_view name;
    std::vector<Member> members;
    const void* checkedFor = nullptr;  // the record type this layout was last found to match
  };

  // The member type's extra information, checked as the generic reader checks it.
  bool AdditionalInfo(BinaryType type, PrimitiveType& primitive) {
    std::string_view name;
    std::int32_t library;
    std::uint8_t code;
    switch (type) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray:
        if (!Byte(code) || !IsValidPrimitiveCode(code)) return false;
        primitive = static_cast<PrimitiveType>(code);
        return true;
      case BinaryType::SystemClass: return Text(name);
      case BinaryType::Class: return Text(name) && Int32(library) && HasLibrary(library);
      default: return true;
    }
  }
  bool ElementType(BinaryType& type, PrimitiveType& primitive) {
    std::uint8_t code;
    if (!Byte(code) || !IsValidBinaryTypeCode(code)) return false;
    type = static_cast<BinaryType>(code);
    return AdditionalInfo(type, primitive);
  }

  // After a class record's code: its id and layout (read, or looked up for ClassWithId).
  bool ClassHeader(std::uint8_t code, std::int32_t& id, Layout*& layout) {
    if (code == static_cast<std::uint8_t>(RecordType::ClassWithId)) {
      std::int32_t metadataId;
      if (!Int32(id) || !Int32(metadataId)) return false;
      for (Layout& l : layouts) {
        if (l.id == metadataId) {
          layout = &l;
          return true;
        }
      }
      return false;
    }
    const bool withLibrary = code == static_cast<std::uint8_t>(RecordType::ClassWithMembersAndTypes);
    if (!withLibrary && code != static_cast<std::uint8_t>(RecordType::SystemClassWithMembersAndTypes)) return false;
    if (layouts.size() >= maxTables) return false;
    Layout made;
    std::int32_t count;
    if (!Int32(id) || !Name(made.name) || !Count(count) || static_cast<std::size_t>(count) > Left()) return false;
    made.id = id;
    made.members.resize(static_cast<std::size_t>(count));
    for (Member& m : made.members) {
      if (!Name(m.name)) return false;
    }
    for (Member& m : made.members) {
      std::uint8_t type;
      if (!Byte(type) || !IsValidBinaryTypeCode(type)) return false;
      m.type = static_cast<BinaryType>(type);
      m.primitive = PrimitiveType::Int32;
    }
    for (Member& m : made.members) {
      if (!AdditionalInfo(m.type, m.primitive)) return false;
    }
    if (withLibrary) {
      std::int32_t library;
      if (!Int32(library) || !HasLibrary(library)) return false;
    }
    layouts.push_back(std::move(made));
    layout = &layouts.back();
    return true;
  }

private:
  // Small tables searched linearly; a stream needing more goes the generic way.
  static constexpr std::size_t maxTables = 64;

  std::uint8_t* IdSlot(std::int32_t id, bool create) {
    if (id == 0) return nullptr;
    const std::int64_t key = id > 0 ? id : -static_cast<std::int64_t>(id);
    if (key >= static_cast<std::int64_t>(Size()) + 16) return nullptr;
    auto& dense = id > 0 ? positiveIds : negativeIds;
    const auto k = static_cast<std::size_t>(key);
    if (k >= dense.size()) {
      if (!create) return nullptr;
      dense.resize(std::max(k + 1, std::min(dense.size() * 2 + 64, Size() + 16)), 0);
    }
    return &dense[k];
  }

  struct Pending {
    std::int32_t id;
    void* out;
    ReadFn read;
    int depth;
  };

  std::size_t slotBudget;
  std::vector<std::uint8_t> positiveIds, negativeIds;
  std::vector<std::int32_t> libraries;
  std::vector<Layout> layouts;  // addresses may move: hold a Layout* only until the next ClassHeader
  std::vector<Pending> pending;
  std::size_t next = 0;
};

template <class T, class Enable = void>
struct Direct;

// Reads one record in a reference-typed slot (class member or array element). In an array
// (`nulls` given) a null run sets *nulls and leaves `out` alone.
template <class T>
bool DirectSlot(DirectReader& r, T& out, int depth, std::size_t* nulls = nullptr) {
  for (;;) {
    std::uint8_t code;
    if (!r.Byte(code)) return false;
    switch (static_cast<RecordType>(code)) {
      case RecordType::BinaryLibrary:
        if (!r.ReadLibrary()) return false;
        continue;
      case RecordType::ObjectNull: Direct<T>::Null(out); return true;
      case RecordType::ObjectNullMultiple256:
      case RecordType::ObjectNullMultiple: return nulls && r.NullRun(static_cast<RecordType>(code), *nulls);
      case RecordType::MemberReference: {
        std::int32_t id;
        return r.Int32(id) && Direct<T>::Refer(r, id, out, depth + 1);
      }
      default: return Direct<T>::Object(r, code, out, depth + 1);
    }
  }
}

template <class T>
bool DirectThunk(DirectReader& r, std::uint8_t code, void* out, int depth) {
  return Direct<T>::Object(r, code, *static_cast<T*>(out), depth);
}

// Base of the reference types: a reference waits for its object's record.
template <class T>
struct DirectReference {
  static constexpr bool primitive = false;
  static bool Refer(DirectReader& r, std::int32_t id, T& out, int depth) { return r.Refer(id, &out, &DirectThunk<T>, depth); }
};

template <class T, PrimitiveType P>
struct DirectPrimitive {
  static constexpr bool primitive = true;
  static constexpr PrimitiveType type = P;
  static bool Read(DirectReader& r, T& out) {
    std::uint64_t bits;
    if (!r.Bits(PrimitiveSize(P), bits)) return false;
    if constexpr (P == PrimitiveType::Boolean) out = bits != 0;
    else if constexpr (P == PrimitiveType::Single) out = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
    else if constexpr (P == PrimitiveType::Double) out = std::bit_cast<double>(bits);
    else out = static_cast<T>(static_cast<std::make_unsigned_t<T>>(bits));
    return true;
  }
};

template <> struct Direct<bool> : DirectPrimitive<bool, PrimitiveType::Boolean> {};
template <> struct Direct<std::int32_t> : DirectPrimitive<std::int32_t, PrimitiveType::Int32> {};
template <> struct Direct<std::int64_t> : DirectPrimitive<std::int64_t, PrimitiveType::Int64> {};
template <> struct Direct<std::uint8_t> : DirectPrimitive<std::uint8_t, PrimitiveType::Byte> {};
template <> struct Direct<float> : DirectPrimitive<float, PrimitiveType::Single> {};
template <> struct Direct<double> : DirectPrimitive<double, PrimitiveType::Double> {};

template <>
struct Direct<std::string> : DirectReference<std::string> {
  static void Null(std::string& out) { out.clear(); }
  static bool Object(DirectReader& r, std::uint8_t code, std::string& out, int) {
    std::int32_t id;
    return code == static_cast<std::uint8_t>(RecordType::BinaryObjectString) && r.Int32(id) && r.Define(id) &&
           r.StringValue(out);
  }
};

template <class T>
struct Direct<std::optional<T>> {
  static constexpr bool primitive = false;
  static void Null(std::optional<T>& out) { out.reset(); }
  static bool Refer(DirectReader& r, std::int32_t id, std::optional<T>& out, int depth) {
    return Direct<T>::Refer(r, id, out.emplace(), depth);
  }
  static bool Object(DirectReader& r, std::uint8_t code, std::optional<T>& out, int depth) {
    return Direct<T>::Object(r, code, out.emplace(), depth);
  }
};

template <class T>
struct Direct<Nullable<T>> {
  static constexpr bool primitive = false;
  static void Null(Nullable<T>& out) { out.SetNull(); }
  static bool Refer(DirectReader& r, std::int32_t id, Nullable<T>& out, int depth) {
    out = T{};
    return Direct<T>::Refer(r, id, out, depth);
  }
  static bool Object(DirectReader& r, std::uint8_t code, Nullable<T>& out, int depth) {
    out = T{};
    return Direct<T>::Object(r, code, out, depth);
  }
};

template <class T>
struct IsStringLike : std::false_type {};
template <> struct IsStringLike<std::string> : std::true_type {};
template <> struct IsStringLike<std::optional<std::string>> : std::true_type {};
template <> struct IsStringLike<Nullable<std::string>> : std::true_type {};

template <class E>
struct Direct<std::vector<E>> : DirectReference<std::vector<E>> {
  static void Null(std::vector<E>& out) { out.clear(); }
  static bool Object(DirectReader& r, std::uint8_t code, std::vector<E>& out, int depth) {
    std::int32_t length;
    return Array(r, code, out, depth, SIZE_MAX, length);
  }

  // The array record after `code`: its first `decodeCount` items into `out` (the rest, as a
  // list's unused slots, must be null or primitives); `length` gets the array's length.
  static bool Array(DirectReader& r, std::uint8_t code, std::vector<E>& out, int depth, std::size_t decodeCount,
                    std::int32_t& length) {
    if (depth > DirectReader::maxDepth) return false;
    std::int32_t id;
    if constexpr (Direct<E>::primitive) {
      constexpr PrimitiveType P = Direct<E>::type;
      std::uint8_t type;
      if (code != static_cast<std::uint8_t>(RecordType::ArraySinglePrimitive) || !r.Int32(id) || !r.Count(length) ||
          !r.Byte(type) || type != static_cast<std::uint8_t>(P)) {
        return false;
      }
      const auto n = static_cast<std::size_t>(length);
      if (n > r.Left() / PrimitiveSize(P) || !r.TakeSlots(n) || !r.Define(id)) return false;
      out.clear();
      out.reserve(n);
      for (std::size_t i = 0; i < n; ++i) {
        E item{};
        if (!Direct<E>::Read(r, item)) return false;
        out.push_back(item);
      }
      if (decodeCount < n) out.resize(decodeCount);
      return decodeCount == SIZE_MAX || decodeCount <= n;
    } else {
      if constexpr (IsStringLike<E>::value) {
        if (code != static_cast<std::uint8_t>(RecordType::ArraySingleString) || !r.Int32(id) || !r.Count(length)) return false;
      } else {
        std::uint8_t shape;
        std::int32_t rank;
        BinaryType element;
        PrimitiveType primitive;
        if (code != static_cast<std::uint8_t>(RecordType::BinaryArray) || !r.Int32(id) || !r.Byte(shape) || shape > 2 ||
            !r.Count(rank) || rank != 1 || !r.Count(length) || !r.ElementType(element, primitive) ||
            element == BinaryType::Primitive) {
          return false;
        }
      }
      const auto n = static_cast<std::size_t>(length);
      if (!r.TakeSlots(n) || !r.Define(id)) return false;
      const std::size_t decoded = std::min(decodeCount, n);
      if (decodeCount != SIZE_MAX && decodeCount > n) return false;
      out.clear();
      out.resize(decoded);  // no growth from here on: later records fill these items in place
      std::size_t i = 0;
      while (i < n) {
        std::size_t nulls = 0;
        if (i < decoded) {
          if (!DirectSlot(r, out[i], depth, &nulls)) return false;
          if (nulls == 0) {
            ++i;
            continue;
          }
        } else if (!NullsOnly(r, nulls)) {
          return false;
        }
        if (nulls > n - i) return false;
        for (std::size_t k = i; k < std::min(i + nulls, decoded); ++k) Direct<E>::Null(out[k]);
        i += nulls;
      }
      return true;
    }
  }

  // A slot past a list's size: skipped by decoding, so taken here only when it holds nulls.
  static bool NullsOnly(DirectReader& r, std::size_t& nulls) {
    for (;;) {
      std::uint8_t code;
      if (!r.Byte(code)) return false;
      switch (static_cast<RecordType>(code)) {
        case RecordType::BinaryLibrary:
          if (!r.ReadLibrary()) return false;
          continue;
        case RecordType::ObjectNull: nulls = 1; return true;
        case RecordType::ObjectNullMultiple256:
        case RecordType::ObjectNullMultiple: return r.NullRun(static_cast<RecordType>(code), nulls);
        default: return false;
      }
    }
  }
};

template <Record T>
struct Direct<T> : DirectReference<T> {
  using Traits = RecordTraits<T>;
  static void Null(T& out) { out = T{}; }

  static bool Object(DirectReader& r, std::uint8_t code, T& out, int depth) {
    if (depth > DirectReader::maxDepth) return false;
    std::int32_t id;
    DirectReader::Layout* layout;
    if (!r.ClassHeader(code, id, layout) || !Matches(*layout) || !r.TakeSlots(layout->members.size()) || !r.Define(id)) {
      return false;
    }
    return std::apply([&](const auto&... f) { return (Field(r, f, out, depth) && ...); }, Traits::Fields());
  }

  // The layout lists our fields in our order, name for name, with types decoding accepts.
  static bool Matches(DirectReader::Layout& layout) {
    if (layout.checkedFor == &typeTag<T>) return true;
    if (layout.name != Traits::className || layout.members.size() != std::tuple_size_v<decltype(Traits::Fields())>) return false;
    std::size_t index = 0;
    const bool ok = std::apply([&](const auto&... f) { return (FieldMatches(layout.members[index++], f) && ...); },
                               Traits::Fields());
    if (ok) layout.checkedFor = &typeTag<T>;
    return ok;
  }
  template <class F>
  static bool FieldMatches(const DirectReader::Member& m, const F& f) {
    using M = std::remove_cvref_t<decltype(std::declval<T&>().*(f.member))>;
    if (m.name != f.name) return false;
    if constexpr (Direct<M>::primitive) return m.type == BinaryType::Primitive && m.primitive == Direct<M>::type;
    else return m.type != BinaryType::Primitive;
  }
  template <class F>
  static bool Field(DirectReader& r, const F& f, T& out, int depth) {
    using M = std::remove_cvref_t<decltype(out.*(f.member))>;
    if constexpr (Direct<M>::primitive) return Direct<M>::Read(r, out.*(f.member));
    else return DirectSlot(r, out.*(f.member), depth);
  }
};

template <class E>
struct Direct<NetList<E>> : DirectReference<NetList<E>> {
  static void Null(NetList<E>& out) { out = NetList<E>{}; }

  static bool Object(DirectReader& r, std::uint8_t code, NetList<E>& out, int depth) {
    if (depth > DirectReader::maxDepth) return false;
    std::int32_t id;
    DirectReader::Layout* layout;
    if (!r.ClassHeader(code, id, layout) || !Matches(*layout) || !r.TakeSlots(3) || !r.Define(id)) return false;
    // _items: null or a reference to the backing array that follows; the array needs _size, so
    // an array written right here goes the generic way.
    std::int32_t itemsId = 0;
    for (bool more = true; more;) {
      std::uint8_t slot;
      if (!r.Byte(slot)) return false;
      switch (static_cast<RecordType>(slot)) {
        case RecordType::BinaryLibrary:
          if (!r.ReadLibrary()) return false;
          break;
        case RecordType::ObjectNull: more = false; break;
        case RecordType::MemberReference:
          if (!r.Int32(itemsId) || itemsId == 0) return false;
          more = false;
          break;
        default: return false;
      }
    }
    std::int32_t count, version;
    if (!r.Int32(count) || !r.Int32(version) || count < 0) return false;
    out = NetList<E>{};
    out.version = version;
    if (itemsId == 0) return count == 0;
    out.capacity = count;  // holds _size until the backing array's record replaces it with the length
    return r.Refer(itemsId, &out, &Items, depth + 1);
  }

  static bool Items(DirectReader& r, std::uint8_t code, void* target, int depth) {
    auto& list = *static_cast<NetList<E>*>(target);
    std::int32_t length;
    if (!Direct<std::vector<E>>::Array(r, code, list.items, depth, static_cast<std::size_t>(list.capacity), length)) {
      return false;
    }
    list.capacity = length;
    return true;
  }

  static bool Matches(DirectReader::Layout& layout) {
    if (layout.checkedFor == &typeTag<NetList<E>>) return true;
    EncodeContext names;  // library names are not compared
    const auto& m = layout.members;
    const bool ok = SameTypeName(ListElementName(layout.name), Codec<E>::NetName(names)) && m.size() == 3 &&
                    m[0].name == "_items" && m[0].type != BinaryType::Primitive && m[1].name == "_size" &&
                    m[1].type == BinaryType::Primitive && m[1].primitive == PrimitiveType::Int32 &&
                    m[2].name == "_version" && m[2].type == BinaryType::Primitive &&
                    m[2].primitive == PrimitiveType::Int32;
    if (ok) layout.checkedFor = &typeTag<NetList<E>>;
    return ok;
  }
};

// The record held by the stream, read directly; nullopt when the stream is not laid out for the
// shortcut (then the generic path decides, success or failure).
template <class T>
std::optional<T> DecodeDirect(std::span<const std::uint8_t> bytes) {
  if constexpr (Direct<T>::primitive) {
    return std::nullopt;
  } else {
    // Counts are bounded before allocation; should memory still run out, the generic path
    // reports it.
    try {
      std::optional<T> out(std::in_place);
      DirectReader reader(bytes);
      if (!reader.Run(&*out, &DirectThunk<T>)) return std::nullopt;
      return out;
    } catch (const std::bad_alloc&) {
      return std::nullopt;
    }
  }
}

}  // namespace inward::nrbf::detail
