/*
 * Turns decoded save values into readable JSON and such JSON back into a save stream. The dump
 * walks the value recursively and takes class and member names from the value itself, so it needs
 * no schema. Writing first gathers a Schema from sample records, then a Builder walks the JSON
 * against the declared member types, counting slots and text against budgets and stopping at the
 * first error with its path. When the input is text, the finished graph is also encoded, measured
 * and read back before its bytes are returned.
 */
#include "state/SaveJson.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <unordered_map>

#include "codec/Nrbf.h"
#include "codec/text/Utf8.h"
#include "platform/io/BoundedJson.h"
#include "platform/io/Files.h"
#include "state/BoolFile.h"
#include "state/ExpData.h"
#include "state/Mezcla.h"
#include "state/ObjectAmmount.h"
#include "state/SaveFolder.h"
#include "state/SelectedLevelSavedData.h"
#include "state/SerializableIntList.h"
#include "state/SerializableIntListDouble.h"
#include "state/ObjectName.h"
#include "state/ObjectsList.h"
#include "state/SelectedLevelDataList.h"
#include "state/SomeInfo.h"
#include "state/Storing_File.h"
#include "state/TheUnlockedValue.h"
#include "state/UnlockedThings.h"
#include "state/_IntVector2File.h"
#include "state/someoptionsdata.h"

namespace inward {
namespace {

using nrbf::ArrayObject;
using nrbf::BinaryType;
using nrbf::ClassInfo;
using nrbf::ClassInfoPtr;
using nrbf::ClassObject;
using nrbf::PrimitiveType;
using nrbf::TypeInfo;
using nrbf::Value;
using Json = nlohmann::ordered_json;

// Start of .NET's name for a generic list; the element's qualified name follows the brackets. The
// dump, the Schema and the Builder tell lists from plain records by it.
constexpr std::string_view kListPrefix = "System.Collections.Generic.List`1[[";

// "[i]", built by appending: GCC 12 warns falsely (-Wrestrict) on "[" + std::string at -O2.
std::string Index(std::size_t i) {
  std::string s(1, '[');
  s += std::to_string(i);
  s += ']';
  return s;
}

// ---------------------------------------------------------------------------------------------
// Dump

Json NotFinite(double v) {
  // JSON has no literal for these, so they become strings, and Builder::Primitive accepts the same
  // three. NaN must be tested first: it fails every comparison and would come out as "-Infinity".
  if (std::isnan(v)) return "NaN";
  return v > 0 ? "Infinity" : "-Infinity";
}

// Bits() gives the raw pattern in 64 bits. Signed types are narrowed to the unsigned type of their
// width and then reinterpreted, which restores the sign: an SByte with bits 0xFF becomes 255, then
// -1.
Json PrimitiveToJson(const Value& v) {
  const std::uint64_t bits = v.Bits();
  switch (v.GetPrimitiveType()) {
    case PrimitiveType::Boolean: return bits != 0;
    case PrimitiveType::Byte: return static_cast<std::uint8_t>(bits);
    case PrimitiveType::SByte: return static_cast<std::int8_t>(static_cast<std::uint8_t>(bits));
    case PrimitiveType::Int16: return static_cast<std::int16_t>(static_cast<std::uint16_t>(bits));
    case PrimitiveType::UInt16: return static_cast<std::uint16_t>(bits);
    case PrimitiveType::Int32: return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
    case PrimitiveType::UInt32: return static_cast<std::uint32_t>(bits);
    case PrimitiveType::Int64:
    case PrimitiveType::TimeSpan: return static_cast<std::int64_t>(bits);
    case PrimitiveType::UInt64:
    // DateTime stays a raw unsigned number, since its 64 bits also carry the kind beside the ticks
    // and must come back unchanged.
    case PrimitiveType::DateTime: return bits;
    case PrimitiveType::Single: {
      const float f = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
      if (!std::isfinite(f)) return NotFinite(f);
      // Widening the float directly would show 0.1f as 0.10000000149011612. Going through its
      // shortest text gives the double 0.1, which narrows back to the same float.
      return std::strtod(SaveJson::FloatText(f).c_str(), nullptr);
    }
    case PrimitiveType::Double: {
      const double d = std::bit_cast<double>(bits);
      if (!std::isfinite(d)) return NotFinite(d);
      return d;
    }
    case PrimitiveType::Char: {
      // The code point as UTF-8 text; one that UTF-8 cannot hold (a lone surrogate) as U+FFFD.
      return text::Utf8Of(static_cast<char32_t>(bits));
    }
    // Kept as text because a JSON number would pass through a double and could lose digits.
    case PrimitiveType::Decimal: {
      const std::string* text = v.AsDecimalText();
      return text ? *text : std::string("0");
    }
  }
  return nullptr;
}

// The element name of a list class as the dump shows it: "Mezcla", "System.String".
std::string ListElement(const ClassObject& c) {
  return std::string(nrbf::detail::ListElementName(c.info ? c.info->name : std::string()));
}

// The three members are checked along with the name because ListToJson dereferences the results of
// Find without testing them.
bool IsList(const ClassObject& c) {
  return c.info && c.info->name.starts_with(kListPrefix) && c.Find("_items") && c.Find("_size") && c.Find("_version");
}

Json ValueToJson(const Value& v, int depth);

// Expects a class that passed IsList. Size, capacity and version are kept beside the items so that
// a rewritten list can have the same backing array length and version as the one read.
Json ListToJson(const ClassObject& c, int depth) {
  Json out = Json::object();
  out["list"] = ListElement(c);
  const std::int32_t size = c.Find("_size")->AsInt32().value_or(0);
  const ArrayObject* items = c.Find("_items")->AsArray();
  const std::size_t capacity = items ? items->items.size() : 0;
  out["size"] = size;
  out["capacity"] = capacity;
  out["version"] = c.Find("_version")->AsInt32().value_or(0);
  Json list = Json::array();
  if (items) {
    // Slots past the size are spare and are not shown: capacity 4 with size 3 gives three items.
    // The max with 0 comes before the cast, since a size of -1 would otherwise become a huge
    // unsigned number. The capacity test covers a size larger than the array.
    for (std::size_t i = 0; i < capacity && i < static_cast<std::size_t>(std::max(size, 0)); ++i) {
      list.push_back(ValueToJson(items->items[i], depth + 1));
    }
  }
  out["items"] = std::move(list);
  return out;
}

Json ValueToJson(const Value& v, int depth) {
  // Readers give acyclic graphs no deeper than the reader's limit; this guards hand-built ones.
  if (depth > 200) return "(too deep)";
  if (v.IsNull()) return nullptr;
  if (v.IsPrimitive()) return PrimitiveToJson(v);
  if (const std::string* s = v.AsString()) return *s;
  if (const ClassObject* c = v.AsClass()) {
    if (IsList(*c)) return ListToJson(*c, depth);
    Json out = Json::object();
    out["class"] = c->info ? c->info->name : std::string();
    // Stops at the shorter of the two vectors, so a class whose values do not match its member
    // list cannot be read out of bounds.
    for (std::size_t i = 0; c->info && i < c->info->members.size() && i < c->values.size(); ++i) {
      out[c->info->members[i].name] = ValueToJson(c->values[i], depth + 1);
    }
    return out;
  }
  if (const ArrayObject* a = v.AsArray()) {
    Json items = Json::array();
    for (const Value& item : a->items) items.push_back(ValueToJson(item, depth + 1));
    // A one-dimensional array without lower bounds is shown as a plain JSON array. Other shapes
    // need their lengths, because the items are stored flat: lengths [2, 3] come with six items in
    // one row.
    if (a->lengths.size() == 1 && a->lowerBounds.empty()) return items;
    Json out = Json::object();
    out["lengths"] = a->lengths;
    if (!a->lowerBounds.empty()) out["lowerBounds"] = a->lowerBounds;
    out["items"] = std::move(items);
    return out;
  }
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Write: the schema of the game's record classes, taken from the typed records themselves.

class Schema {
public:
  // Each record is converted to a Value as a save would do it, and the class descriptions are
  // picked out of the result. Member names, types and order thus follow the records' NrbfFields
  // without a second table. A new record class must be added here before JSON can name it.
  explicit Schema(std::string libraryName) : library(std::move(libraryName)) {
    Add<Mezcla>();
    Add<Storing_File>();  // and Storing_File_Part
    Add<BoolFile>();
    Add<ExpData>();
    Add<SelectedLevelSavedData>();
    Add<ObjectAmmount>();
    Add<someoptionsdata>();
    Add<SomeInfo>();
    Add<UnlockedThings>();
    Add<TheUnlockedValue>();
    Add<SerializableIntList>();
    Add<SerializableIntListDouble>();
    Add<_IntVector2File>();
    // Samples with every reference member set, so that the classes they refer to are known too.
    Add(SelectedLevelDataList{"", LevelConfigurationMap2{}, SelectedLevelSavedData{}, 0, 0, 0});
    ObjectsList objects{"", nrbf::NetList<std::optional<StoredGameObject>>{}};
    // Collect learns classes from values, not from declared types, so an empty list would leave
    // the class of its elements unknown.
    objects.objectsList->Add(StoredGameObject{});
    Add(objects);
    Add(ObjectName{StoredComponent{}});
  }

  // The pointer aims into the map and stays valid as long as the Schema, since the map is filled
  // during construction and not changed afterwards. Null means the class is unknown.
  const ClassInfoPtr* Find(std::string_view name) const {
    auto it = classes.find(std::string(name));
    return it == classes.end() ? nullptr : &it->second;
  }
  const std::string& Library() const { return library; }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& [name, info] : classes) out.push_back(name);
    return out;
  }

private:
  template <class T>
  void Add(const T& sample = T{}) {
    Collect(nrbf::ToValue(sample, library));
  }
  // Walks arrays and class members depth first; strings, primitives and nulls fall through both
  // tests and end the branch.
  void Collect(const Value& v) {
    if (const ArrayObject* a = v.AsArray()) {
      for (const Value& item : a->items) Collect(item);  // a list's elements sit in its _items
      return;
    }
    const ClassObject* c = v.AsClass();
    if (!c || !c->info) return;
    // List classes are left out because the Builder describes them itself in ListInfo, but their
    // members are still walked. A class met twice keeps its first description.
    if (!c->info->name.starts_with(kListPrefix)) classes.emplace(c->info->name, c->info);
    for (const Value& member : c->values) Collect(member);
  }

  std::string library;
  std::map<std::string, ClassInfoPtr> classes;
};

// Maps the list element names of a dump, such as "System.Int32", to primitive types.
const std::map<std::string, PrimitiveType, std::less<>>& SystemPrimitives() {
  static const auto map = [] {
    std::map<std::string, PrimitiveType, std::less<>> m;
    for (int code = 1; code <= 16; ++code) {
      // The stream format assigns no primitive type to code 4.
      if (code == 4) continue;
      const auto p = static_cast<PrimitiveType>(code);
      m.emplace("System." + std::string(nrbf::ToString(p)), p);
    }
    return m;
  }();
  return map;
}

// Builds one root from JSON. The steps return false on failure, and `out` counts as set just when
// they return true. Budgets, path and caches build up over the whole root and are not reset, so a
// new root needs a new Builder.
class Builder {
public:
  explicit Builder(const Schema& s) : schema(s) {}

  // Keeps the first message and returns false, so callers can write `return Fail(...)`. The path
  // is joined at once because the Scopes pop their segments as the calls return. A root list whose
  // third record lacks `ammount` gives "[2].ammount: missing".
  bool Fail(std::string message) {
    if (error.empty()) {
      std::string path;
      for (const std::string& p : trail) path += p;
      error = (path.empty() ? std::string("root") : path) + ": " + message;
    }
    return false;
  }
  std::string error;

  // A value for a slot declared `type`.
  bool Slot(const Json& j, const TypeInfo& type, Value& out) {
    // The declared type decides what JSON is accepted; the JSON's own shape does not choose the
    // type.
    switch (type.binaryType) {
      case BinaryType::Primitive: return Primitive(j, type.primitive, out);
      case BinaryType::String:
        if (j.is_null()) return out = Value(), true;
        if (!j.is_string()) return Fail("expected a string or null");
        // The length is taken through a reference, so a text over the budget is refused before it
        // is copied.
        if (!TakeText(j.get_ref<const std::string&>().size())) return false;
        out = Value::String(j.get<std::string>());
        return true;
      case BinaryType::PrimitiveArray: return Array(j, TypeInfo::Primitive(type.primitive), out);
      case BinaryType::StringArray: return Array(j, TypeInfo::String(), out);
      case BinaryType::Class:
        // An array of records is declared by its element class plus "[]"; cutting the last two
        // characters gives the class that its elements must have.
        if (type.className.ends_with("[]")) {
          const std::string element = type.className.substr(0, type.className.size() - 2);
          return Array(j, TypeInfo::Class(element, type.libraryName), out);
        }
        return Record(j, type.className, out);
      case BinaryType::SystemClass:
        if (type.className.starts_with(kListPrefix)) return List(j, out);
        return Fail("cannot write a member of the system class " + type.className);
      case BinaryType::Object:
      // Such a declaration does not say which type to build, so it is refused instead of guessed.
      case BinaryType::ObjectArray: return Fail("cannot write a member declared as Object");
    }
    return Fail("unknown member type");
  }

  // A root: a record or a list.
  bool Root(const Json& j, Value& out) {
    // Null is refused here, although List and Record accept it for members. An object with both
    // keys goes to List, which then rejects "class" as an unknown key. The empty declared name
    // lets Record take whichever class the Schema knows.
    if (j.is_object() && j.contains("list")) return List(j, out);
    if (j.is_object() && j.contains("class")) return Record(j, {}, out);
    return Fail("the root must be a record {\"class\": ...} or a list {\"list\": ...}");
  }

private:
  // Counts `n` more value slots against the budget before they are made.
  bool TakeSlots(std::size_t n) {
    // Comparing with what is left avoids overflow: `slots` does not pass the limit, so the
    // subtraction cannot wrap, whereas adding a huge `n` first could.
    if (n > SaveJson::maxValues - slots) {
      return Fail("more than " + std::to_string(SaveJson::maxValues) + " values in all, more than any save holds");
    }
    slots += n;
    return true;
  }
  bool TakeText(std::size_t n) {
    if (n > Files::maxSaveBytes - textBytes) {
      return Fail("more than " + std::to_string(Files::maxSaveBytes) + " bytes of text in all, more than any save holds");
    }
    textBytes += n;
    return true;
  }

  // Adds one path segment for its lifetime. The destructor removes it on early returns too, so the
  // trail matches the slot being built.
  struct Scope {
    Scope(Builder& b, std::string segment) : builder(b) { builder.trail.push_back(std::move(segment)); }
    ~Scope() { builder.trail.pop_back(); }
    Builder& builder;
  };

  bool Primitive(const Json& j, PrimitiveType p, Value& out) {
    const auto name = std::string(nrbf::ToString(p));
    switch (p) {
      case PrimitiveType::Boolean:
        if (!j.is_boolean()) return Fail("expected true or false");
        out = Value::Boolean(j.get<bool>());
        return true;
      case PrimitiveType::Single:
      case PrimitiveType::Double: {
        double d = 0;
        if (j.is_number()) {
          d = j.get<double>();
        } else if (j.is_string() && j.get<std::string>() == "NaN") {
          d = std::nan("");
        } else if (j.is_string() && j.get<std::string>() == "Infinity") {
          d = HUGE_VAL;
        } else if (j.is_string() && j.get<std::string>() == "-Infinity") {
          d = -HUGE_VAL;
        } else {
          return Fail("expected a number for " + name);
        }
        if (p == PrimitiveType::Single) {
          // Beyond the largest float plus half its ulp the value would round to infinity (and the
          // conversion would be undefined).
          static const double limit = static_cast<double>(std::numeric_limits<float>::max()) + std::ldexp(1.0, 103);
          // The largest float is 2^128 - 2^104, so the limit is 2^128 - 2^103. That midpoint
          // itself rounds to even, which means up to infinity, hence >= and not >. An infinity
          // asked for by name is not finite and passes.
          if (std::isfinite(d) && std::fabs(d) >= limit) return Fail("out of range for Single");
          float f = static_cast<float>(d);
          // .NET's float.NaN, whatever NaN the text gave.
          if (std::isnan(f)) f = std::bit_cast<float>(0xFFC00000u);
          out = Value::Single(f);
        } else {
          // As for Single, one fixed NaN pattern, so the same JSON gives the same bytes.
          if (std::isnan(d)) d = std::bit_cast<double>(0xFFF8000000000000ull);
          out = Value::Double(d);
        }
        return true;
      }
      case PrimitiveType::Char: {
        if (!j.is_string()) return Fail("expected a one-character string for Char");
        const std::string s = j.get<std::string>();
        char32_t cp = 0;
        // The whole string must be one well-formed code point: "" and "ab" fail, while "é" passes
        // although it takes two bytes.
        if (!DecodeOne(s, cp)) return Fail("expected a one-character string for Char");
        out = Value::Char(cp);
        return true;
      }
      case PrimitiveType::Decimal:
        if (!j.is_string()) return Fail("expected the decimal's text");
        if (!TakeText(j.get_ref<const std::string&>().size())) return false;
        out = Value::Decimal(j.get<std::string>());
        return true;
      default: break;
    }
    // The types left are whole numbers. A JSON number written as 3.0 is a floating-point value to
    // the parser and is refused here.
    if (!j.is_number_integer()) return Fail("expected an integer for " + name);
    // Range per type; the stream keeps the two's-complement bits of the type's width.
    std::int64_t lo = 0;
    // The upper bound is unsigned because UINT64_MAX does not fit the signed type.
    std::uint64_t hi = 0;
    int bitsWide = 64;
    switch (p) {
      case PrimitiveType::Byte: lo = 0, hi = 0xFF, bitsWide = 8; break;
      case PrimitiveType::SByte: lo = -128, hi = 127, bitsWide = 8; break;
      case PrimitiveType::Int16: lo = -32768, hi = 32767, bitsWide = 16; break;
      case PrimitiveType::UInt16: lo = 0, hi = 0xFFFF, bitsWide = 16; break;
      case PrimitiveType::Int32: lo = INT32_MIN, hi = INT32_MAX, bitsWide = 32; break;
      case PrimitiveType::UInt32: lo = 0, hi = UINT32_MAX, bitsWide = 32; break;
      case PrimitiveType::Int64:
      case PrimitiveType::TimeSpan: lo = INT64_MIN, hi = INT64_MAX; break;
      default: lo = 0, hi = UINT64_MAX; break;  // UInt64, DateTime
    }
    std::uint64_t bits = 0;
    // The parser stores non-negative integers as unsigned and negative ones as signed. JSON built
    // in code may hold a positive number as signed, which is why the other branch tests the upper
    // bound too.
    if (j.is_number_unsigned()) {
      const auto u = j.get<std::uint64_t>();
      if (u > hi) return Fail("out of range for " + name);
      bits = u;
    } else {
      const auto s = j.get<std::int64_t>();
      if (s < lo || (s > 0 && static_cast<std::uint64_t>(s) > hi)) return Fail("out of range for " + name);
      bits = static_cast<std::uint64_t>(s);
    }
    // Cuts the sign extension down to the type's width: -2 as Int16 is 0xFFFFFFFFFFFFFFFE and
    // becomes 0xFFFE. The 64-bit types skip this, since a shift by 64 is undefined.
    if (bitsWide < 64) bits &= (std::uint64_t{1} << bitsWide) - 1;
    out = Value::FromBits(p, bits);
    return true;
  }

  static bool DecodeOne(const std::string& s, char32_t& cp) {
    if (s.empty()) return false;
    const text::Decoded d = text::DecodeAt(s, 0);
    if (!d.wellFormed || d.length != s.size()) return false;
    cp = d.codePoint;
    return true;
  }

  bool Array(const Json& j, const TypeInfo& element, Value& out) {
    if (j.is_null()) return out = Value(), true;
    if (!j.is_array()) return Fail("expected an array or null");
    // Charged before the vector is made, so an oversized array fails before memory is taken for
    // its values.
    if (!TakeSlots(j.size())) return false;
    std::vector<Value> items(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      Scope s(*this, Index(i));
      if (!Slot(j[i], element, items[i])) return false;
    }
    out = nrbf::MakeArray(element, std::move(items));
    return true;
  }

  bool Record(const Json& j, const std::string& declared, Value& out) {
    if (j.is_null()) return out = Value(), true;
    if (!j.is_object() || !j.contains("class") || !j["class"].is_string()) return Fail("expected a record {\"class\": ...} or null");
    const std::string name = j["class"].get<std::string>();
    // The names must match exactly; a member does not take another class, even one the Schema
    // knows.
    if (!declared.empty() && name != declared) return Fail("expected class " + declared + ", found " + name);
    const ClassInfoPtr* info = schema.Find(name);
    if (!info) return Fail("unknown class " + name + " (only the game's save-file classes can be written)");
    if (!TakeSlots((*info)->members.size())) return false;
    std::vector<Value> values((*info)->members.size());
    // Values are placed in the order of the class description, which they must match by index,
    // whatever the order of the JSON keys.
    for (std::size_t i = 0; i < (*info)->members.size(); ++i) {
      const nrbf::MemberInfo& m = (*info)->members[i];
      Scope s(*this, "." + m.name);
      // A member is not defaulted when absent; a null one has to be written as null.
      if (!j.contains(m.name)) return Fail("missing");
      if (!Slot(j[m.name], m.type, values[i])) return false;
    }
    // Catches extra keys, which would otherwise be dropped silently. A misspelt member shows up
    // earlier, as missing: "amount" in place of "ammount" fails in the loop above.
    for (const auto& [key, unused] : j.items()) {
      if (key != "class" && (*info)->IndexOf(key) < 0) return Fail("class " + name + " has no member " + key);
    }
    out = nrbf::MakeClass(*info, std::move(values));
    return true;
  }

  // Element type of a list, from its dump name.
  bool ListElementType(const std::string& element, TypeInfo& type, std::string& qualified) {
    // Sets the slot type and `qualified`, the name that goes inside the brackets of the list's
    // class name. Elements can be strings, primitives or Schema classes, so a list of lists is
    // refused.
    if (element == "System.String") {
      type = TypeInfo::String();
    } else if (auto it = SystemPrimitives().find(element); it != SystemPrimitives().end()) {
      type = TypeInfo::Primitive(it->second);
    } else if (schema.Find(element)) {
      type = TypeInfo::Class(element, schema.Library());
      qualified = element + ", " + schema.Library();
      // Returns early because the qualification below is for system types and would overwrite the
      // one just made with our library name.
      return true;
    } else {
      return Fail("cannot write a list of " + element);
    }
    qualified = nrbf::detail::QualifiedSystemName(element);
    return true;
  }

  bool List(const Json& j, Value& out) {
    if (j.is_null()) return out = Value(), true;
    if (!j.is_object() || !j.contains("list") || !j["list"].is_string()) return Fail("expected a list {\"list\": ...} or null");
    for (const auto& [key, unused] : j.items()) {
      if (key != "list" && key != "size" && key != "capacity" && key != "version" && key != "items") {
        return Fail("a list has no member " + key);
      }
    }
    const std::string element = j["list"].get<std::string>();
    TypeInfo type;
    std::string qualified;
    if (!ListElementType(element, type, qualified)) return false;
    if (!j.contains("items") || !j["items"].is_array()) return Fail("a list needs its \"items\" array");
    const Json& items = j["items"];
    const auto size = static_cast<std::int64_t>(items.size());
    // Reads an optional integer member, falling back when it is absent. A hand-written list with
    // just "list" and three "items" therefore gets size 3, capacity 3 and version 0.
    auto count = [&](const char* key, std::int64_t fallback, std::int64_t& v) {
      if (!j.contains(key)) return v = fallback, true;
      if (!j[key].is_number_integer()) return Fail(std::string("\"") + key + "\" must be an integer");
      v = j[key].get<std::int64_t>();
      return true;
    };
    std::int64_t declaredSize = 0, capacity = 0, version = 0;
    if (!count("size", size, declaredSize) || !count("capacity", size, capacity) || !count("version", 0, version)) return false;
    // The size can be left out, but when given it must agree, which catches items added or removed
    // without updating it.
    if (declaredSize != size) return Fail("\"size\" is " + std::to_string(declaredSize) + " but " + std::to_string(size) + " items are given");
    // The item count is at least 0, so this also refuses a negative capacity before the casts to
    // size_t below.
    if (capacity < size) return Fail("\"capacity\" must be at least the size");
    if (capacity > SaveJson::maxListCapacity) {
      return Fail("\"capacity\" " + std::to_string(capacity) + " is more than the " + std::to_string(SaveJson::maxListCapacity) +
                  " a list of the game reaches");
    }
    if (version < INT32_MIN || version > INT32_MAX) return Fail("\"version\" out of range");
    if (!TakeSlots(static_cast<std::size_t>(capacity) + 3)) return false;  // the slots and the list's own members

    // This vector hides the budget counter of the same name. It has the full capacity, so entries
    // past the items stay null unless filled below.
    std::vector<Value> slots(static_cast<std::size_t>(capacity));
    for (std::size_t i = 0; i < items.size(); ++i) {
      Scope s(*this, Index(i));
      if (!Slot(items[i], type, slots[i])) return false;
    }
    // A primitive array cannot hold null, so spare slots get zero bits: three Int32 items with
    // capacity 4 are stored with a fourth 0. Strings and records keep null there.
    if (type.binaryType == BinaryType::Primitive) {
      for (std::size_t i = items.size(); i < slots.size(); ++i) slots[i] = Value::FromBits(type.primitive, 0);
    }
    Value backing;
    if (capacity == 0) {
      // .NET's empty lists share one static empty array per element type; so does the writer.
      nrbf::ObjectPtr& shared = emptyArrays[element];
      // Made on first use and kept for the life of the Builder, so empty lists of one element type
      // in the same root refer to one array object.
      if (!shared) shared = nrbf::MakeArray(type, {}).GetObject();
      backing = Value::Of(shared);
    } else {
      backing = nrbf::MakeArray(type, std::move(slots));
    }
    out = nrbf::MakeClass(ListInfo(element, type, qualified),
                          {backing, Value::Int32(static_cast<std::int32_t>(size)), Value::Int32(static_cast<std::int32_t>(version))});
    return true;
  }

  // Gives one shared class description per element name, with the members in the order in which
  // List passes their values: _items, _size, _version.
  ClassInfoPtr ListInfo(const std::string& element, const TypeInfo& type, const std::string& qualified) {
    ClassInfoPtr& info = listInfos[element];
    if (!info) {
      auto made = std::make_shared<ClassInfo>();
      made->name = nrbf::detail::ListClassName(qualified);
      TypeInfo items;
      // The backing array's type follows the element: primitive array, string array, or the class
      // name with "[]", the same form that Slot takes apart.
      if (type.binaryType == BinaryType::Primitive) items = TypeInfo::PrimitiveArray(type.primitive);
      else if (type.binaryType == BinaryType::String) items = TypeInfo::StringArray();
      else items = TypeInfo::Class(element + "[]", schema.Library());
      made->members = {{"_items", items},
                       {"_size", TypeInfo::Primitive(PrimitiveType::Int32)},
                       {"_version", TypeInfo::Primitive(PrimitiveType::Int32)}};
      info = std::move(made);
    }
    return info;
  }

  // Held by reference, so the Schema must outlive the Builder; FromJson declares them in that
  // order.
  const Schema& schema;
  std::vector<std::string> trail;
  std::size_t slots = 0;      // value slots made so far
  std::size_t textBytes = 0;  // bytes of strings and decimal texts so far
  std::unordered_map<std::string, nrbf::ObjectPtr> emptyArrays;
  std::unordered_map<std::string, ClassInfoPtr> listInfos;
};

}  // namespace

std::string SaveJson::FloatText(float value) {
  char buffer[64];
  // Without a precision, to_chars writes the shortest text that reads back as the same float, such
  // as "0.1". Callers should handle non-finite values first, as PrimitiveToJson does: a NaN is
  // unequal to itself and would run through the whole loop below.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string text(buffer, end);
  // JSON is read as a double and then narrowed; check that this lands on the same float, and
  // fall back to more digits in the (theoretical) case it does not.
  for (int digits = 9; static_cast<float>(std::strtod(text.c_str(), nullptr)) != value && digits <= 17; ++digits) {
    auto [e2, ec2] = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value), std::chars_format::general, digits);
    text.assign(buffer, e2);
  }
  return text;
}

Json SaveJson::ToJson(const Value& root) { return ValueToJson(root, 0); }

// Makes a fresh Schema and Builder at each call, so no budget or cached object carries over from
// one root to the next. On failure the result holds the Builder's first error with its path.
nrbf::Result<Value> SaveJson::FromJson(const Json& json) {
  const Schema schema(SaveFolder::LibraryName());
  Builder builder(schema);
  Value root;
  if (!builder.Root(json, root)) return nrbf::Result<Value>::Fail(builder.error);
  return nrbf::Result<Value>::Ok(std::move(root));
}

nrbf::Result<std::vector<std::uint8_t>> SaveJson::SaveBytesFromText(std::string_view text) {
  using Bytes = nrbf::Result<std::vector<std::uint8_t>>;
  std::string why;
  // Size and nesting are bounded at parsing, which also limits how deep the Builder's recursion
  // can go.
  std::optional<nlohmann::json> parsed = ParseBoundedJson(text, maxJsonBytes, maxJsonDepth, &why);
  if (!parsed) return Bytes::Fail(why);
  // Member order plays no part in writing (members are looked up by name), so the parsed value's
  // sorted keys serve.
  nrbf::Result<Value> root = FromJson(Json(*parsed));
  if (!root) return Bytes::Fail(root.error);
  Bytes bytes = nrbf::Write(*root);
  if (!bytes) return bytes;
  // The budgets bound values and text, not the encoded stream, so its real size is checked here
  // against the limit that SaveFolder::ReadBytes applies on loading.
  if (bytes->size() > Files::maxSaveBytes) {
    return Bytes::Fail("the stream would be " + std::to_string(bytes->size()) + " bytes, more than the " +
                       std::to_string(Files::maxSaveBytes) + " the game reads");
  }
  // What the game would refuse is not written: its own reader has the last word.
  if (nrbf::Result<Value> back = nrbf::Read(*bytes); !back) return Bytes::Fail("the game would not read the stream: " + back.error);
  return bytes;
}

// Sorted by name, as the Schema keeps its classes in an ordered map. List classes are not among
// them.
std::vector<std::string> SaveJson::KnownClasses() { return Schema(SaveFolder::LibraryName()).Names(); }

}  // namespace inward
