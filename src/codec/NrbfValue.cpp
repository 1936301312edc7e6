/*
 * Builds, inspects and compares the slots of the object graph. The primitive factories end in
 * FromBits and the object ones in Of, so those two set a slot's kind. The As... accessors check
 * the kind tags before a static_cast, since Object has no virtual functions to dispatch on, and
 * give null on a mismatch. Comparison is structural for type and class layouts but by pointer for
 * objects.
 */
#include "codec/NrbfValue.h"

#include <bit>
#include <cstring>

namespace inward::nrbf {

std::string_view ToString(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Boolean: return "Boolean";
    case PrimitiveType::Byte: return "Byte";
    case PrimitiveType::Char: return "Char";
    case PrimitiveType::Decimal: return "Decimal";
    case PrimitiveType::Double: return "Double";
    case PrimitiveType::Int16: return "Int16";
    case PrimitiveType::Int32: return "Int32";
    case PrimitiveType::Int64: return "Int64";
    case PrimitiveType::SByte: return "SByte";
    case PrimitiveType::Single: return "Single";
    case PrimitiveType::TimeSpan: return "TimeSpan";
    case PrimitiveType::DateTime: return "DateTime";
    case PrimitiveType::UInt16: return "UInt16";
    case PrimitiveType::UInt32: return "UInt32";
    case PrimitiveType::UInt64: return "UInt64";
  }
  // Reached only by a value with no enumerator, such as a cast 4.
  return "?";
}

// Compares only the fields that binaryType gives meaning to, so leftovers in the others don't make
// equal types differ.
bool TypeInfo::operator==(const TypeInfo& other) const {
  if (binaryType != other.binaryType) return false;
  switch (binaryType) {
    case BinaryType::Primitive:
    case BinaryType::PrimitiveArray: return primitive == other.primitive;
    case BinaryType::SystemClass: return className == other.className;
    case BinaryType::Class: return className == other.className && libraryName == other.libraryName;
    default: return true;
  }
}

int ClassInfo::IndexOf(std::string_view memberName) const {
  // The first match wins if a name occurs twice.
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (members[i].name == memberName) return static_cast<int>(i);
  }
  return -1;
}

bool ClassInfo::SameLayout(const ClassInfo& other) const {
  // Member order counts, because values are matched to members by position.
  return name == other.name && libraryName == other.libraryName && members == other.members;
}

const Value* ClassObject::Find(std::string_view memberName) const {
  if (!info) return nullptr;
  int i = info->IndexOf(memberName);
  // The sign test must precede the cast, which would turn -1 into a huge index. The size test
  // covers an object holding fewer values than its layout has members.
  if (i < 0 || static_cast<std::size_t>(i) >= values.size()) return nullptr;
  return &values[static_cast<std::size_t>(i)];
}

Value Value::FromBits(PrimitiveType type, std::uint64_t bits) {
  Value v;
  v.kind = Kind::Primitive;
  v.type = type;
  v.bits = bits;
  return v;
}

// Goes through 32 bits so the upper half is zero: 1.0f is stored as 0x3F800000.
Value Value::Single(float f) { return FromBits(PrimitiveType::Single, std::bit_cast<std::uint32_t>(f)); }
Value Value::Double(double d) { return FromBits(PrimitiveType::Double, std::bit_cast<std::uint64_t>(d)); }

Value Value::Decimal(std::string text) {
  // The kind stays Primitive although an object is attached, so AsString gives null for a decimal.
  Value v = FromBits(PrimitiveType::Decimal, 0);
  v.object = std::make_shared<StringObject>(std::move(text));
  return v;
}

Value Value::String(std::string text) { return Of(std::make_shared<StringObject>(std::move(text))); }

Value Value::Of(ObjectPtr object) {
  Value v;
  if (object) {
    v.kind = Kind::Object;
    v.object = std::move(object);
  }
  return v;
}

const std::string* Value::AsDecimalText() const {
  if (kind != Kind::Primitive || type != PrimitiveType::Decimal || !object) return nullptr;
  return &static_cast<const StringObject*>(object.get())->text;
}

const std::string* Value::AsString() const {
  if (kind != Kind::Object || !object || object->kind != ObjectKind::String) return nullptr;
  return &static_cast<const StringObject*>(object.get())->text;
}
const ClassObject* Value::AsClass() const {
  if (kind != Kind::Object || !object || object->kind != ObjectKind::Class) return nullptr;
  return static_cast<const ClassObject*>(object.get());
}
const ArrayObject* Value::AsArray() const {
  if (kind != Kind::Object || !object || object->kind != ObjectKind::Array) return nullptr;
  return static_cast<const ArrayObject*>(object.get());
}

bool Value::SameAs(const Value& other) const {
  // GetKind counts an Object slot with an empty pointer as null, so it equals a plain null.
  if (GetKind() != other.GetKind()) return false;
  switch (GetKind()) {
    case Kind::Null: return true;
    case Kind::Primitive:
      if (type != other.type) return false;
      // Decimals keep their value in the text and leave bits at 0. "1.0" and "1.00" therefore
      // differ.
      if (type == PrimitiveType::Decimal) return *AsDecimalText() == *other.AsDecimalText();
      // Bitwise, so 0.0 and -0.0 differ while a NaN equals an identical NaN.
      return bits == other.bits;
    case Kind::Object: return object == other.object;
  }
  return false;
}

Value MakeClass(ClassInfoPtr info, std::vector<Value> values, bool isValueType) {
  auto object = std::make_shared<ClassObject>();
  object->info = std::move(info);
  // The source and target vectors have different allocator types, so the elements are moved one by
  // one. Their count isn't checked against info.
  object->values.assign(std::make_move_iterator(values.begin()), std::make_move_iterator(values.end()));
  object->isValueType = isValueType;
  return Value::Of(std::move(object));
}

Value MakeArray(TypeInfo element, std::vector<Value> items) {
  auto object = std::make_shared<ArrayObject>();
  object->element = std::move(element);
  // Replaces the default single 0: three items give {3}.
  object->lengths = {static_cast<std::int32_t>(items.size())};
  object->items.assign(std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
  return Value::Of(std::move(object));
}

}  // namespace inward::nrbf
