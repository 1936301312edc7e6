/*
 * Turns a JSON colour table into lists of named colours, all or nothing. Load reads the text and
 * parses it within limits, then fills a local table: first the required white, then the lists
 * through ListOf, which passes each element to EntryOf. The reason for a failure travels back up
 * in `why`, gaining context on the way, and ends in one log line and the built-in table.
 */
#include "game/ColorsForItems.h"

#include <optional>

#include "platform/io/BoundedJson.h"
#include "platform/io/Debug.h"
#include "platform/io/Files.h"
#include "platform/io/Settings.h"

namespace inward {
namespace {

using json = nlohmann::json;

constexpr std::size_t maxTableBytes = 64 * 1024;
// A valid table nests four levels: root object, list, entry and colour array.
constexpr int maxTableDepth = 6;
constexpr std::size_t maxEntries = 64;

std::optional<ColorsAndName> EntryOf(const json& v, std::string& why) {
  if (!v.is_object()) {
    why = "an entry is not an object";
    return std::nullopt;
  }
  ColorsAndName out;
  const auto name = v.find("name");
  // size() counts bytes, so a name with accented letters reaches 40 before it has 40 characters.
  if (name == v.end() || !name->is_string() || name->get<std::string>().empty() || name->get<std::string>().size() > 40) {
    why = "an entry has no name (1 to 40 characters)";
    return std::nullopt;
  }
  out.name = name->get<std::string>();
  const auto color = v.find("color");
  if (color == v.end() || !color->is_array() || color->size() != 4) {
    why = "\"" + out.name + "\" has no colour [r, g, b, a]";
    return std::nullopt;
  }
  float c[4];
  for (std::size_t i = 0; i < 4; ++i) {
    const json& x = (*color)[i];
    // Whole numbers pass as well as fractions, and both ends count: 0, 0.45 and 1 are accepted,
    // 1.01 is not. The range is tested on the double, before narrowing to float.
    if (!x.is_number() || x.get<double>() < 0 || x.get<double>() > 1) {
      why = "\"" + out.name + "\" has a colour channel outside 0..1";
      return std::nullopt;
    }
    c[i] = x.get<float>();
  }
  out.color = {c[0], c[1], c[2], c[3]};
  return out;
}

bool ListOf(const json& root, const char* key, std::vector<ColorsAndName>& out, std::string& why) {
  const auto it = root.find(key);
  if (it == root.end()) return true;  // an absent list is an empty one
  if (!it->is_array() || it->size() > maxEntries) {
    why = std::string("\"") + key + "\" is not a list of at most 64 entries";
    return false;
  }
  for (const json& e : *it) {
    std::optional<ColorsAndName> entry = EntryOf(e, why);
    if (!entry) {
      // The list's key goes in front, giving for example: time: "Sky" has a colour channel outside
      // 0..1. Entries already appended stay in `out`, which does no harm because Load then drops
      // the whole table.
      why = std::string(key) + ": " + why;
      return false;
    }
    out.push_back(*entry);
  }
  return true;
}

}  // namespace

const ColorsAndName& ColorsForItems::At(const std::vector<ColorsAndName>& list, int index) const {
  // The result is a reference into `list` or to this table's own white, so it must not outlive
  // either one.
  if (index < 0 || index >= static_cast<int>(list.size())) return white;
  return list[static_cast<std::size_t>(index)];
}

std::string ColorsForItems::ShippedPath() { return AssetsFolder() + "/colors/ColorsForItems.json"; }

ColorsForItems ColorsForItems::LoadShipped() { return Load(ShippedPath()); }

ColorsForItems ColorsForItems::Load(const std::string& path) {
  auto refuse = [&](const std::string& why) {
    Debug::LogError("COLOR TABLE: " + path + ": " + why + "; ONLY WHITE IS OFFERED");
    return BuiltIn();
  };
  std::string error;
  const std::optional<std::string> text = Files::ReadText(path, maxTableBytes, &error);
  if (!text) return refuse(error.empty() ? "cannot be read" : error);
  const std::optional<json> parsed = ParseBoundedJson(*text, maxTableBytes, maxTableDepth, &error);
  if (!parsed || !parsed->is_object()) return refuse(parsed ? "not an object" : error);
  const json& root = *parsed;

  ColorsForItems t;
  std::string why;
  const auto white = root.find("white");
  if (white == root.end()) return refuse("no \"white\" entry");
  std::optional<ColorsAndName> w = EntryOf(*white, why);
  if (!w) return refuse("white: " + why);
  t.white = *w;
  // The pointers lead into the local `t`, and the lists are checked in this order, so the first
  // bad one is the one logged.
  const struct {
    const char* key;
    std::vector<ColorsAndName>* list;
  } lists[] = {{"time", &t.time},
               {"hits", &t.hits},
               {"classic", &t.classic},
               {"plusTest", &t.plusTest},
               {"officialStored", &t.officialStored},
               {"officialStoredTime", &t.officialStoredTime},
               {"officialStoredHits", &t.officialStoredHits},
               {"officialStoredClassic", &t.officialStoredClassic}};
  for (const auto& l : lists) {
    if (!ListOf(root, l.key, *l.list, why)) return refuse(why);
  }
  return t;
}

}  // namespace inward
