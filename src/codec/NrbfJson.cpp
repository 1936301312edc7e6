/*
 * Walks a value graph depth first and builds ordered JSON from it, copying a shared object again
 * at each place that refers to it.
 */
#include "codec/NrbfJson.h"

#include <cmath>
#include <string>

#include "codec/NrbfReader.h"
#include "codec/text/Utf8.h"

namespace inward::nrbf {

namespace {

// The JSON library would write a non-finite number as null, so these become strings to stay
// distinct from a real null.
nlohmann::ordered_json Float(double d) {
  if (std::isnan(d)) return "NaN";
  if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
  return d;
}

nlohmann::ordered_json Json(const Value& v, int depth) {
  using json = nlohmann::ordered_json;
  // Bounds the recursion: a value at depth maxDepth is still rendered, its children become "...".
  if (depth > NrbfReader::maxDepth) return "...";
  switch (v.GetKind()) {
    case Value::Kind::Null: return nullptr;
    case Value::Kind::Primitive: {
      const std::uint64_t b = v.Bits();
      switch (v.GetPrimitiveType()) {
        case PrimitiveType::Boolean: return b != 0;
        case PrimitiveType::Byte:
        case PrimitiveType::UInt16:
        case PrimitiveType::UInt32:
        case PrimitiveType::UInt64:
        case PrimitiveType::DateTime: return b;
        // The bits come unsigned, so narrowing restores the sign: 0xFF in an SByte gives -1.
        case PrimitiveType::SByte: return static_cast<std::int8_t>(b);
        case PrimitiveType::Int16: return static_cast<std::int16_t>(b);
        case PrimitiveType::Int32: return static_cast<std::int32_t>(b);
        case PrimitiveType::Int64:
        case PrimitiveType::TimeSpan: return static_cast<std::int64_t>(b);
        case PrimitiveType::Single: return Float(*v.AsSingle());
        case PrimitiveType::Double: return Float(*v.AsDouble());
        case PrimitiveType::Char: return text::Utf8Of(static_cast<char32_t>(b));
        // Kept as text, since a double could lose digits.
        case PrimitiveType::Decimal: return *v.AsDecimalText();
      }
      return nullptr;
    }
    case Value::Kind::Object: break;
  }
  if (const std::string* s = v.AsString()) return *s;
  if (const ClassObject* c = v.AsClass()) {
    json out = json::object();
    out["$class"] = c->info ? c->info->name : std::string();
    // Stops at the shorter of values and members; without a layout only "$class" is written. A
    // repeated member name keeps its first position but takes the last value.
    for (std::size_t i = 0; i < c->values.size() && c->info && i < c->info->members.size(); ++i) {
      out[c->info->members[i].name] = Json(c->values[i], depth + 1);
    }
    return out;
  }
  const ArrayObject* a = v.AsArray();
  json items = json::array();
  for (const Value& item : a->items) items.push_back(Json(item, depth + 1));
  // Items stay flat: lengths 2 and 3 give one list of six.
  if (a->lengths.size() == 1) return items;
  json out = json::object();
  out["$lengths"] = a->lengths;
  out["$items"] = std::move(items);
  return out;
}

}  // namespace

nlohmann::ordered_json ToJson(const Value& root) { return Json(root, 0); }

}  // namespace inward::nrbf
