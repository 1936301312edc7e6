/*
 * Holds the parts of the codec that need no templates. One group serves the typed layer: it words
 * decoding errors, builds and takes apart .NET type names, compares them without their assemblies,
 * and writes a finished graph to bytes. The other converts int arrays to and from streams by way
 * of the value model. Nothing is shared between calls.
 */
#include "codec/Nrbf.h"

#include <algorithm>
#include <cassert>
#include <string>

#include "platform/io/Debug.h"
#include "codec/NrbfWire.h"

namespace inward::nrbf {
namespace detail {

// The trail is stored innermost step first, so it is joined backwards: ".int_value", ".part",
// "[2]" becomes "[2].part.int_value". A path that starts with a member loses its leading dot.
std::string DecodeContext::Message() const {
  std::string path;
  for (auto it = trail.rbegin(); it != trail.rend(); ++it) path += *it;
  if (path.empty()) return error;
  if (path.front() == '.') path.erase(0, 1);
  return path + ": " + error;
}

std::string QualifiedSystemName(std::string_view typeName) {
  std::string out(typeName);
  out += ", ";
  out += kCoreLibrary;
  return out;
}

// Names a value's type for messages. Strings, classes and arrays all share the Object kind, so
// they are told apart after the switch by trying each view in turn.
std::string Describe(const Value& v) {
  switch (v.GetKind()) {
    case Value::Kind::Null: return "null";
    case Value::Kind::Primitive: return std::string(ToString(v.GetPrimitiveType()));
    case Value::Kind::Object: break;
  }
  if (v.AsString()) return "String";
  if (const ClassObject* c = v.AsClass()) return "class " + (c->info ? c->info->name : std::string("?"));
  if (const ArrayObject* a = v.AsArray()) {
    switch (a->element.binaryType) {
      case BinaryType::Primitive: return "array of " + std::string(ToString(a->element.primitive));
      case BinaryType::String: return "array of String";
      case BinaryType::Object: return "array of Object";
      default: return "array of " + (a->element.className.empty() ? std::string("arrays") : a->element.className);
    }
  }
  return "object";
}

namespace {
constexpr std::string_view kListPrefix = "System.Collections.Generic.List`1[[";
}

std::string ListClassName(std::string_view elementQualifiedName) {
  std::string out(kListPrefix);
  out += elementQualifiedName;
  out += "]]";
  return out;
}

// Undoes ListClassName and also drops the element's assembly: a list of "[[Mezcla, Lib]]" gives
// "Mezcla". The result is empty for anything but a list, and otherwise points into className, so
// it must not outlive that text.
std::string_view ListElementName(std::string_view className) {
  if (!className.starts_with(kListPrefix) || !className.ends_with("]]")) return {};
  std::string_view inner = className.substr(kListPrefix.size(), className.size() - kListPrefix.size() - 2);
  int depth = 0;
  for (std::size_t i = 0; i < inner.size(); ++i) {
    if (inner[i] == '[') ++depth;
    if (inner[i] == ']') --depth;
    // Only a comma outside all brackets ends the name; one inside a nested list's argument belongs
    // to the element type itself.
    if (inner[i] == ',' && depth == 0) return inner.substr(0, i);
  }
  return inner;
}

namespace {

// "System.Collections.Generic.List`1[[Mezcla, Lib]], mscorlib" -> "System.Collections.Generic.List`1[[Mezcla]]".
// Brackets are of three kinds: the argument list ("[[" opens it), one argument ("[Name, Asm]")
// and array ranks ("[]", "[,]"); only an argument's comma starts an assembly part.
std::string WithoutAssemblies(std::string_view s) {
  enum Kind : char { List, Argument, Rank };
  std::string out;
  std::vector<Kind> open;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char ch = s[i];
    if (ch == '[') {
      // The neighbouring characters decide the kind. In "[[A, L],[B, L]]" the first bracket is a
      // List, the second an Argument because it follows a bracket, and the one before B an
      // Argument because it follows a List's comma. The result is "[[A],[B]]".
      const char before = i > 0 ? s[i - 1] : '\0';
      Kind kind = Rank;
      if (i + 1 < s.size() && s[i + 1] == '[') kind = List;
      if (before == '[' || (before == ',' && !open.empty() && open.back() == List)) kind = Argument;
      open.push_back(kind);
      out += ch;
    } else if (ch == ']') {
      if (!open.empty()) open.pop_back();
      out += ch;
    } else if (ch == ',') {
      if (open.empty()) break;  // the outer type's assembly
      // The skip stops just before the closing bracket, so the next pass still pops the argument
      // and copies the bracket.
      if (open.back() == Argument) {
        while (i + 1 < s.size() && s[i + 1] != ']') ++i;  // skip the argument's assembly
        continue;
      }
      out += ch;
    } else if (ch != ' ' || open.empty() || open.back() != List) {
      out += ch;
    }
  }
  return out;
}

}  // namespace

// Without a comma in either name there is no assembly to strip, and plain comparison is enough.
// Otherwise "Mezcla, Lib" equals "Mezcla", and types of one name from two assemblies count as the
// same.
bool SameTypeName(std::string_view a, std::string_view b) {
  if (a.find(',') == std::string_view::npos && b.find(',') == std::string_view::npos) return a == b;
  return WithoutAssemblies(a) == WithoutAssemblies(b);
}

std::vector<std::uint8_t> WriteOrLog(const Value& root) {
  Result<std::vector<std::uint8_t>> bytes = NrbfWriter::Write(root);
  if (!bytes) {
    // Logged before the assert, so the reason is on record even where the assert stops the
    // program.
    Debug::LogError("NRBF: CANNOT ENCODE A RECORD: " + bytes.error);
    assert(!"typed records always make a well-formed graph");
    return {};
  }
  return std::move(*bytes);
}

}  // namespace detail

std::vector<std::uint8_t> FromIntToByte(const std::vector<std::int32_t>& source) {
  std::vector<Value> items;
  items.reserve(source.size());
  for (std::int32_t v : source) items.push_back(Value::Int32(v));
  std::vector<std::uint8_t> bytes = detail::WriteOrLog(MakeArray(TypeInfo::Primitive(PrimitiveType::Int32), std::move(items)));
  // Replays the writes BinaryFormatter makes into a MemoryStream to find the buffer's final
  // capacity: small writes up to the array data (27 bytes), the ints in chunks of at most
  // 4096 bytes, then the one-byte message end. Each write that overflows grows the buffer to
  // max(needed, 256, twice the old capacity).
  std::size_t length = 0, capacity = 0;
  const auto write = [&](std::size_t n) {
    const std::size_t need = length + n;
    if (need > capacity) capacity = std::max({need, std::size_t{256}, capacity * 2});
    length = need;
  };
  // For 122 ints, 27 bytes give a capacity of 256; the 488 data bytes need 515, more than twice
  // 256, so the capacity becomes exactly 515. The final byte needs 516 and doubles it to 1030.
  write(27);
  for (std::size_t left = source.size() * 4; left > 0;) {
    const std::size_t chunk = std::min<std::size_t>(left, 4096);
    write(chunk);
    left -= chunk;
  }
  write(1);
  // Ties the fixed 27 and 1 to the writer's real output; a change in the stream's layout shows up
  // here.
  assert(length == bytes.size());
  // The maximum means the resize can only pad, never cut the stream.
  bytes.resize(std::max(capacity, bytes.size()), 0);
  return bytes;
}

std::optional<std::vector<std::int32_t>> FromByteToInt(std::span<const std::uint8_t> source) {
  Result<Value> root = NrbfReader::Read(source);
  if (!root) return std::nullopt;
  const ArrayObject* array = root->AsArray();
  // Only a one-dimensional Int32 array passes, and the unchecked dereference in the loop below
  // depends on that.
  if (!array || array->shape != ArrayShape::Single || array->lengths.size() != 1 ||
      array->element.binaryType != BinaryType::Primitive || array->element.primitive != PrimitiveType::Int32) {
    return std::nullopt;
  }
  std::vector<std::int32_t> out;
  out.reserve(array->items.size());
  for (const Value& v : array->items) out.push_back(*v.AsInt32());
  return out;
}


}  // namespace inward::nrbf
