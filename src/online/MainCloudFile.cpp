/*
 * Turns a cloud record into compact JSON and back, and refuses text that does not fit the record.
 * Writing goes through small helpers that map absent values to null. Reading goes through Reader,
 * whose helpers return false after putting a reason in its why member; FromJson hands the first
 * such reason to the caller. A record is built aside and returned only when every slot has passed,
 * so a caller gets a whole record or none.
 */
#include "online/MainCloudFile.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/io/BoundedJson.h"
#include "state/LockPass.h"
#include "state/Mzc.h"

namespace inward {
namespace {

using ordered = nlohmann::ordered_json;
using json = nlohmann::json;

// Null and the empty string stay apart on the wire: a null becomes JSON null, an empty string
// becomes "". The lock check in Reader::Lock depends on reading both forms back.
template <class T>
ordered StringOrNull(const nrbf::Nullable<T>& s) {
  return s.IsNull() ? ordered(nullptr) : ordered(static_cast<const T&>(s));
}
ordered StringOrNull(const std::optional<std::string>& s) { return s ? ordered(*s) : ordered(nullptr); }
template <class T>
ordered ArrayOrNull(const std::optional<std::vector<T>>& a) {
  // An absent array is written as null and an empty one as [], and Reader::Array restores the same
  // difference.
  if (!a) return nullptr;
  ordered out = ordered::array();
  for (const auto& e : *a) {
    // Elements that are optional strings need their own null mapping; numbers and booleans go in
    // as they are. The choice is made at compile time because StringOrNull has no overload for
    // those types.
    if constexpr (std::is_same_v<T, std::optional<std::string>>) out.push_back(StringOrNull(e));
    else out.push_back(e);
  }
  return out;
}

ordered MezclaJson(const MezclaPtr& m) {
  if (!m) return nullptr;
  // The ordered JSON type keeps members in the order they are added, so the order of these
  // assignments is the order on the wire.
  ordered o = ordered::object();
  o["isEncrypted"] = m->isEncrypted;
  o["value"] = StringOrNull(m->value);
  o["encryption"] = StringOrNull(m->encryption);
  o["password"] = StringOrNull(m->password);
  return o;
}

ordered NamedJson(const Storing_FilePtr& f) {
  if (!f) return nullptr;
  ordered o = ordered::object();
  o["codename"] = StringOrNull(f->codename);
  // A null part is written as null, but Reader::Named accepts only an object there, so such a
  // record does not survive the round trip.
  if (f->part.IsNull()) {
    o["part"] = nullptr;
    return o;
  }
  const Storing_File_Part& p = f->part;
  ordered part = ordered::object();
  part["string_value"] = StringOrNull(p.string_value);
  part["float_value"] = p.float_value;
  part["int_value"] = p.int_value;
  part["bool_value"] = p.bool_value;
  part["array_string_value"] = ArrayOrNull(p.array_string_value);
  part["array_float_value"] = ArrayOrNull(p.array_float_value);
  part["array_int_value"] = ArrayOrNull(p.array_int_value);
  part["array_bool_value"] = ArrayOrNull(p.array_bool_value);
  o["part"] = std::move(part);
  return o;
}

// Reading: every helper says why it refused in `why` and returns false.
struct Reader {
  std::string why;

  bool Fail(std::string reason) {
    why = std::move(reason);
    return false;
  }
  // The pointer leads into the parsed document and is valid only while that document lives. A
  // member that is present but null still gives a pointer; nullptr means it is missing, with the
  // reason already set.
  const json* Member(const json& o, const char* name, const std::string& where) {
    auto it = o.find(name);
    if (it == o.end()) {
      Fail(where + ": member \"" + name + "\" missing");
      return nullptr;
    }
    return &*it;
  }
  bool String(const json& o, const char* name, const std::string& where, std::optional<std::string>& out) {
    const json* v = Member(o, name, where);
    if (!v) return false;
    if (v->is_null()) {
      out.reset();
      return true;
    }
    if (!v->is_string()) return Fail(where + "." + name + ": not a string");
    out = v->get<std::string>();
    return true;
  }
  bool Bool(const json& o, const char* name, const std::string& where, bool& out) {
    const json* v = Member(o, name, where);
    if (!v) return false;
    if (!v->is_boolean()) return Fail(where + "." + name + ": not a boolean");
    out = v->get<bool>();
    return true;
  }
  bool Int(const json& v, const std::string& where, std::int32_t& out) {
    // Unsigned numbers are tested first, because is_number_integer is true for them too and
    // reading a huge one as int64 would wrap. So 2147483648 is refused here, while -2147483648
    // passes in the signed branch below. A number written as 5.0 is a float to the parser and is
    // refused as not an integer.
    if (v.is_number_unsigned()) {
      const auto u = v.get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return Fail(where + ": out of range");
      out = static_cast<std::int32_t>(u);
      return true;
    }
    if (v.is_number_integer()) {
      const auto i = v.get<std::int64_t>();
      if (i < std::numeric_limits<std::int32_t>::min() || i > std::numeric_limits<std::int32_t>::max())
        return Fail(where + ": out of range");
      out = static_cast<std::int32_t>(i);
      return true;
    }
    return Fail(where + ": not an integer");
  }
  bool Float(const json& v, const std::string& where, float& out) {
    if (!v.is_number()) return Fail(where + ": not a number");
    const double d = v.get<double>();
    // The range is checked on the double because converting a value outside float's range is
    // undefined. 1e39 is a fine double but lies above the float maximum of about 3.4e38, so it is
    // refused.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return Fail(where + ": out of range");
    out = static_cast<float>(d);
    return true;
  }
  // An array of T or null.
  template <class T, class Each>
  bool Array(const json& o, const char* name, const std::string& where, std::optional<std::vector<T>>& out,
             Each each) {
    const json* v = Member(o, name, where);
    if (!v) return false;
    if (v->is_null()) {
      out.reset();
      return true;
    }
    if (!v->is_array()) return Fail(where + "." + name + ": not an array");
    // Elements gather in a local vector, so a refusal half-way leaves out untouched. Each
    // element's callback gets its full path, such as storingThings[3].part.array_int_value[2], for
    // the reason text.
    std::vector<T> items;
    items.reserve(v->size());
    for (std::size_t i = 0; i < v->size(); ++i) {
      T item{};
      if (!each((*v)[i], where + "." + name + "[" + std::to_string(i) + "]", item)) return false;
      items.push_back(std::move(item));
    }
    out = std::move(items);
    return true;
  }

  // Checks one lock and hands it over through out only at the end. Slot 0 needs the right members
  // and types but skips the lock checks, since its content is ignored when loading.
  bool Lock(const json& v, std::size_t slot, MezclaPtr& out) {
    const std::string where = "mezclaThings[" + std::to_string(slot) + "]";
    if (!v.is_object()) return Fail(where + ": not an object");
    auto m = std::make_shared<Mezcla>();
    std::optional<std::string> value, encryption, password;
    if (!Bool(v, "isEncrypted", where, m->isEncrypted) || !String(v, "value", where, value) ||
        !String(v, "encryption", where, encryption) || !String(v, "password", where, password))
      return false;
    // A null string stays null when written back, as the lock file keeps it.
    const auto put = [](nrbf::Nullable<std::string>& to, const std::optional<std::string>& from) {
      if (from) to = *from;
      else to.SetNull();
    };
    put(m->value, value);
    put(m->encryption, encryption);
    put(m->password, password);
    if (slot != 0) {
      // The lock must be the world state's own: locked, under its pass phrase, holding an integer.
      if (!m->isEncrypted || !m->value.empty() || m->encryption.empty()) return Fail(where + ": not a locked value");
      // Ties the record to its slot: slot 7 must carry the pass phrase derived from
      // "totalMovesModeTime", so a valid lock moved there from slot 10 is refused. The reason
      // names the lock but not the phrase.
      if (static_cast<const std::string&>(m->password) != LockPass::Of(MainCloudFile::lockNames[slot]))
        return Fail(where + ": locked under another pass phrase than " + std::string(MainCloudFile::lockNames[slot]) + "'s");
      // Deciphering is tried here, before anything is replaced, so that a loaded record of slots 1
      // to 13 is known to hold an integer when the game later reads it.
      const std::optional<std::string> plain = Mzc::Peek(*m);
      if (!plain) return Fail(where + ": does not decipher");
      if (!Mzc::ParseInt(*plain)) return Fail(where + ": holds no integer");
    }
    out = std::move(m);
    return true;
  }

  bool Named(const json& v, std::size_t slot, Storing_FilePtr& out) {
    const std::string where = "storingThings[" + std::to_string(slot) + "]";
    if (!v.is_object()) return Fail(where + ": not an object");
    auto f = std::make_shared<Storing_File>();
    std::optional<std::string> codename;
    if (!String(v, "codename", where, codename)) return false;
    // A null codename counts as "", which fits only slot 13, whose key is empty. The assignment
    // below then stores it as "" and not as null.
    if (codename.value_or("") != MainCloudFile::namedKeys[slot])
      return Fail(where + ": key \"" + codename.value_or("null") + "\" where \"" +
                  std::string(MainCloudFile::namedKeys[slot]) + "\" belongs");
    f->codename = codename.value_or("");
    const json* pv = Member(v, "part", where);
    if (!pv) return false;
    const std::string at = where + ".part";
    if (!pv->is_object()) return Fail(at + ": not an object");
    const json& p = *pv;
    Storing_File_Part part;
    const json* number = nullptr;
    if (!String(p, "string_value", at, part.string_value)) return false;
    // The assignment inside the condition lets one test cover both failures: if Member finds
    // nothing, its reason is set and Float is not called on a null pointer.
    if (!(number = Member(p, "float_value", at)) || !Float(*number, at + ".float_value", part.float_value)) return false;
    if (!(number = Member(p, "int_value", at)) || !Int(*number, at + ".int_value", part.int_value)) return false;
    if (!Bool(p, "bool_value", at, part.bool_value)) return false;
    if (!Array(p, "array_string_value", at, part.array_string_value,
               [this](const json& e, const std::string& w, std::optional<std::string>& s) {
                 // The element starts out as an empty optional, so returning at once keeps the
                 // null in its place and the array at its length.
                 if (e.is_null()) return true;
                 if (!e.is_string()) return Fail(w + ": not a string");
                 s = e.get<std::string>();
                 return true;
               }))
      return false;
    if (!Array(p, "array_float_value", at, part.array_float_value,
               [this](const json& e, const std::string& w, float& x) { return Float(e, w, x); }))
      return false;
    if (!Array(p, "array_int_value", at, part.array_int_value,
               [this](const json& e, const std::string& w, std::int32_t& x) { return Int(e, w, x); }))
      return false;
    if (!Array(p, "array_bool_value", at, part.array_bool_value, [this](const json& e, const std::string& w, bool& b) {
          if (!e.is_boolean()) return Fail(w + ": not a boolean");
          b = e.get<bool>();
          return true;
        }))
      return false;
    f->part = std::move(part);
    out = std::move(f);
    return true;
  }
};

}  // namespace

std::string MainCloudFile::ToJson() const {
  ordered root = ordered::object();
  ordered locks = ordered::array();
  for (const MezclaPtr& m : mezclaThings) locks.push_back(MezclaJson(m));
  ordered named = ordered::array();
  for (const Storing_FilePtr& f : storingThings) named.push_back(NamedJson(f));
  root["mezclaThings"] = std::move(locks);
  root["storingThings"] = std::move(named);
  // The arguments ask for no indentation and leave UTF-8 text unescaped. The replace handler turns
  // invalid UTF-8 bytes into the replacement character, where the default handler would throw.
  return root.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::optional<MainCloudFile> MainCloudFile::FromJson(std::string_view text, std::string* why) {
  Reader r;
  std::optional<MainCloudFile> out;
  // Returning nullopt from here lets each check below refuse in a single return statement. The
  // reason is dropped when the caller passed no why.
  const auto refuse = [&](std::string reason) {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  std::string parseError;
  std::optional<json> doc = ParseBoundedJson(text, maxBytes, 8, &parseError);
  if (!doc) return refuse("not JSON: " + parseError);
  if (!doc->is_object()) return refuse("not a JSON object");
  MainCloudFile file;
  const json* locks = r.Member(*doc, "mezclaThings", "record");
  if (!locks) return refuse(r.why);
  const json* named = r.Member(*doc, "storingThings", "record");
  if (!named) return refuse(r.why);
  // The exact length matters beyond the format: the loop below indexes both arrays up to slots
  // without further checks.
  if (!locks->is_array() || locks->size() != slots)
    return refuse("mezclaThings: not an array of " + std::to_string(slots));
  if (!named->is_array() || named->size() != slots)
    return refuse("storingThings: not an array of " + std::to_string(slots));
  file.mezclaThings.resize(slots);
  file.storingThings.resize(slots);
  // The two arrays are checked in step, lock i before named value i, so the reason reported
  // belongs to the lowest faulty slot. Both resized vectors are discarded with file on a refusal.
  for (std::size_t i = 0; i < slots; ++i) {
    if (!r.Lock((*locks)[i], i, file.mezclaThings[i])) return refuse(r.why);
    if (!r.Named((*named)[i], i, file.storingThings[i])) return refuse(r.why);
  }
  out = std::move(file);
  return out;
}

// Reads without changing the record. A result of 0 can mean a stored 0, a missing slot or a lock
// that does not decipher; for slots 1 to 13 of a record from FromJson the last two are ruled out.
std::int32_t MainCloudFile::IntAt(std::size_t slot) const {
  if (slot >= mezclaThings.size() || !mezclaThings[slot]) return 0;
  const std::optional<std::string> plain = Mzc::Peek(*mezclaThings[slot]);
  return plain ? Mzc::ToInt(*plain) : 0;
}

std::string MainCloudFile::Date() const {
  // The size test comes first because a record that was not built by FromJson may hold fewer than
  // 14 entries.
  if (storingThings.size() <= dateSlot || !storingThings[dateSlot]) return {};
  return storingThings[dateSlot]->part.string_value.value_or("");
}

}  // namespace inward
