#pragma once
// [MS-NRBF] codec: every file in the save folder is one stream of the .NET Remoting Binary Format
// (what BinaryFormatter writes), holding one root object. The pieces:
//   NrbfWire.h          the wire rules, once: record-type bytes, bounded reads of little-endian
//                       values, length-prefixed strings and null runs, and the writes of the same;
//   NrbfValue.h         the generic value model: null, primitives, strings, class objects, arrays;
//   NrbfReader.h        bytes -> value model, refusing anything malformed or hostile with a message;
//   NrbfWriter.h        value model -> bytes, laid out record for record as BinaryFormatter does;
//   NrbfRecord.h        typed records: C++ structs that name their .NET class and members once,
//                       mapped to and from the value model (Nullable keeps a null that was read);
//   NrbfDirectReader.h  Decode's shortcut, bytes straight into typed records, and
//   NrbfDirectWriter.h  Encode's shortcut, typed records straight to bytes: the same answers and
//                       bytes as the value-model path, some four times faster (bench/NrbfBench.cpp);
//   NrbfJson.h          a JSON picture of a value graph, for tools and tests.
// Text in streams is UTF-8 through codec/text/Utf8.h, repaired as .NET repairs it.
//
// Usage sketch (state code):
//   const std::string library = Settings::GetString("saves.libraryName");
//   Files::WriteAtomic(path, nrbf::Encode(store, library));          // store: NetList<Mezcla>
//   if (auto bytes = Files::ReadAll(path)) {
//     auto list = nrbf::Decode<nrbf::NetList<Mezcla>>(*bytes);
//     if (!list) Debug::LogWarning("... " + path + ": " + list.error);  // damaged: start empty
//   }
//
// Ownership: every function returns values it owns; nothing keeps a reference to the input
// bytes. Nothing here logs except the bug report in Encode; nothing throws. Main thread or any
// thread: the functions share no state (a graph from Read is one unit, see NrbfValue.h).
#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "codec/NrbfDirectReader.h"
#include "codec/NrbfDirectWriter.h"
#include "codec/NrbfReader.h"
#include "codec/NrbfRecord.h"
#include "codec/NrbfValue.h"
#include "codec/NrbfWriter.h"

namespace inward::nrbf {

namespace detail {
// Writes a graph built by the typed layer; a failure there is our bug: asserted, logged, empty.
std::vector<std::uint8_t> WriteOrLog(const Value& root);
}  // namespace detail

// The value model of a typed record (or list, array, string). Record classes get `libraryName`
// as their library; it is the one BinaryLibrary record of the stream.
template <class T>
Value ToValue(const T& root, std::string_view libraryName) {
  detail::EncodeContext context;
  context.library = std::string(libraryName);
  return detail::Codec<T>::Encode(root, context);
}

// The typed record held by `root`, or the first mismatch with its path ("[2].part.int_value:
// expected Int32, found String"). Members the stream lacks fail; extra ones are ignored.
template <class T>
Result<T> FromValue(const Value& root) {
  T out{};
  detail::DecodeContext context;
  if (!detail::Codec<T>::Decode(root, out, context)) return Result<T>::Fail(context.Message());
  return Result<T>::Ok(std::move(out));
}

// The stream bytes for `root` through the value graph (what Encode does when its shortcut does
// not apply); tests and the fuzzer compare the two.
template <class T>
std::vector<std::uint8_t> EncodeGeneric(const T& root, std::string_view libraryName) {
  static_assert(detail::Codec<T>::isReference, "the root of a stream must be a class, a list, an array or a string");
  // The graph lives only until it is written: one arena, first on the stack, holds all of it.
  alignas(std::max_align_t) std::byte buffer[16384];
  std::pmr::monotonic_buffer_resource arena(buffer, sizeof buffer);
  std::vector<std::uint8_t> bytes;
  {
    detail::EncodeContext context;
    context.library = std::string(libraryName);
    context.make = detail::ObjectMaker(&arena);
    bytes = detail::WriteOrLog(detail::Codec<T>::Encode(root, context));
  }
  return bytes;
}

namespace detail {
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsOptional<Nullable<T>> : std::true_type {};
}  // namespace detail

// The stream bytes for `root`. Never fails for typed records.
template <class T>
std::vector<std::uint8_t> Encode(const T& root, std::string_view libraryName) {
  static_assert(detail::Codec<T>::isReference, "the root of a stream must be a class, a list, an array or a string");
  // Class, list and array roots go straight to bytes (NrbfDirectWriter.h), the same bytes the
  // graph gives. A string or optional root, or a class type with no library to name (which the
  // writer refuses), takes the graph and its report.
  if constexpr (!std::is_same_v<T, std::string> && !detail::IsOptional<T>::value) {
    if (!libraryName.empty()) {
      try {
        detail::DirectWriter writer(libraryName);
        return writer.Run(&root, &detail::Emit<T>::Top);
      } catch (const std::bad_alloc&) {
      }
    }
  }
  return EncodeGeneric(root, libraryName);
}

// The typed root of a stream, or why not: a malformed stream (see NrbfReader::Read) or a root of
// another shape than T.
template <class T>
Result<T> DecodeGeneric(std::span<const std::uint8_t> bytes);

template <class T>
Result<T> Decode(std::span<const std::uint8_t> bytes) {
  // Streams laid out as BinaryFormatter lays them out go straight into the records; the generic
  // path takes every other stream and gives the same answer for these (see NrbfDirectReader.h).
  if (std::optional<T> direct = detail::DecodeDirect<T>(bytes)) return Result<T>::Ok(std::move(*direct));
  return DecodeGeneric<T>(bytes);
}

// Decode through the value graph only (what Decode does when its shortcut gives up); tests and
// the fuzzer compare the two.
template <class T>
Result<T> DecodeGeneric(std::span<const std::uint8_t> bytes) {
  // The graph lives only until it is mapped: one arena, first on the stack, holds all of it.
  alignas(std::max_align_t) std::byte buffer[16384];
  std::pmr::monotonic_buffer_resource arena(buffer, sizeof buffer);
  Result<Value> value = NrbfReader::ReadInto(bytes, &arena);
  if (!value) return Result<T>::Fail(std::move(value.error));
  return FromValue<T>(*value);
}

inline Result<Value> Read(std::span<const std::uint8_t> bytes) { return NrbfReader::Read(bytes); }
inline Result<std::vector<std::uint8_t>> Write(const Value& root) { return NrbfWriter::Write(root); }

// The toolkit's int-array conversion. FromIntToByte gives the stream of `source` as an int[] root
// followed by zero bytes up to the capacity a .NET MemoryStream would have grown to while
// BinaryFormatter wrote it (the toolkit hands out MemoryStream.GetBuffer(), the whole internal
// buffer, not just the stream): at least 256 bytes, e.g. 256 bytes for 0..57 ints, 512 for
// 58..121, 1030 for 122, 8054 for 1000. We keep that tail because the bytes are the toolkit's
// output as it stands; a reader stops at the stream's end anyway. FromByteToInt reads such bytes
// (anything after the stream's end is ignored) and gives nullopt when they hold no stream or a
// root that is not an int[].
std::vector<std::uint8_t> FromIntToByte(const std::vector<std::int32_t>& source);
std::optional<std::vector<std::int32_t>> FromByteToInt(std::span<const std::uint8_t> source);

}  // namespace inward::nrbf
