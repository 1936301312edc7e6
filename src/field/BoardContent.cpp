/*
 * Turns board.json and levels.json into a BoardContent and tests whether the result can feed level
 * generation. ParseFile yields the raw JSON, and a Reader per file pulls typed values out of it,
 * logging faults and clearing its ok flag while parsing goes on with fallbacks. The board is read
 * first, because its row lengths decide how the brick rows of each template are split into cells;
 * a fault there ends Load before the levels are touched. The valid flag is set only at the very
 * end of Load, so an early return leaves it false. Validate is a separate pass over the finished
 * content that gathers broken conditions as text instead of logging them.
 */
#include "field/BoardContent.h"

#include <algorithm>
#include <bitset>
#include <optional>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "platform/io/Debug.h"
#include "platform/io/Files.h"
#include "platform/io/Settings.h"

namespace inward {
namespace {

using nlohmann::json;

// Reads values out of one parsed file; every miss is logged once with the file and the place, and
// clears `ok`.
class Reader {
public:
  explicit Reader(std::string file) : file(std::move(file)) {}
  // Starts true and is only ever cleared. The parse helpers mostly carry on after a fault, so the
  // caller must look here at the end to learn whether the values can be used.
  bool ok = true;

  // The first faults of a file tell what is wrong; the rest usually follow from them.
  void Fail(const std::string& where, const std::string& what) {
    // Faults one to five are logged in full, the sixth adds a single closing line, and later ones
    // are only counted. Each of them clears ok, logged or not.
    if (++faults <= 5) Debug::LogError("BOARD CONTENT: " + file + ": " + where + ": " + what);
    if (faults == 6) Debug::LogError("BOARD CONTENT: " + file + ": more faults follow");
    ok = false;
  }
  // Returns a pointer into the parsed document, so it is good only while that document lives
  // unchanged. The contains test has to come first: indexing a const json object with a key it
  // lacks is undefined in nlohmann.
  const json* Field(const json& obj, const char* key, const std::string& where) {
    if (!obj.is_object() || !obj.contains(key)) {
      Fail(where, std::string("missing \"") + key + "\"");
      return nullptr;
    }
    return &obj[key];
  }
  // A fallback keeps the returned value usable but does not excuse the miss: a missing or mistyped
  // key still counts as a fault. Whole numbers are accepted too, since is_number covers both
  // kinds.
  float Float(const json& obj, const char* key, const std::string& where, float fallback = 0) {
    const json* v = Field(obj, key, where);
    if (!v) return fallback;
    if (!v->is_number()) {
      Fail(where + "." + key, "not a number");
      return fallback;
    }
    return v->get<float>();
  }
  int Int(const json& obj, const char* key, const std::string& where, int fallback = 0) {
    const json* v = Field(obj, key, where);
    if (!v) return fallback;
    // Stricter than Float: 3 passes, while 3.0 is stored by the parser as a floating value and is
    // a fault.
    if (!v->is_number_integer()) {
      Fail(where + "." + key, "not an integer");
      return fallback;
    }
    return v->get<int>();
  }
  bool Bool(const json& obj, const char* key, const std::string& where, bool fallback = false) {
    const json* v = Field(obj, key, where);
    if (!v) return fallback;
    if (!v->is_boolean()) {
      Fail(where + "." + key, "not true or false");
      return fallback;
    }
    return v->get<bool>();
  }
  // minSize is a lower bound only. Longer arrays pass, and the entries themselves are left for the
  // caller to check.
  const json* Array(const json& obj, const char* key, const std::string& where, std::size_t minSize = 0) {
    const json* v = Field(obj, key, where);
    if (!v) return nullptr;
    if (!v->is_array() || v->size() < minSize) {
      Fail(where + "." + key, "not an array of at least " + std::to_string(minSize));
      return nullptr;
    }
    return v;
  }
  // The result has exactly `size` entries whatever the file holds, which lets callers index p[2]
  // or s[1] without a test. Entries that are not numbers stay 0 and are logged, and surplus ones
  // are ignored.
  std::vector<float> Floats(const json& obj, const char* key, const std::string& where, std::size_t size) {
    std::vector<float> out(size, 0.f);
    const json* a = Array(obj, key, where, size);
    if (!a) return out;
    for (std::size_t i = 0; i < size; ++i) {
      if (!(*a)[i].is_number()) {
        Fail(where + "." + key, "entry " + std::to_string(i) + " not a number");
        continue;
      }
      out[i] = (*a)[i].get<float>();
    }
    return out;
  }

private:
  std::string file;
  int faults = 0;
};

// Gives nullopt after logging when the file can't be read, isn't JSON or has something other than
// an object at the top. Callers may therefore treat the result as an object.
std::optional<json> ParseFile(const std::string& path) {
  std::optional<std::string> text = Files::ReadText(path);
  if (!text) {
    Debug::LogError("BOARD CONTENT: " + path + ": cannot be read");
    return std::nullopt;
  }
  // The last argument turns exceptions off, so a syntax error comes back as a discarded value,
  // tested just below, instead of a throw.
  json j = json::parse(*text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    Debug::LogError("BOARD CONTENT: " + path + ": not a JSON object");
    return std::nullopt;
  }
  return j;
}

// Any fault yields white, so a list of colours keeps one entry per file entry and later indexes do
// not shift.
Color ColorOf(Reader& r, const json& v, const std::string& where) {
  if (!v.is_array() || v.size() != 4) {
    r.Fail(where, "a colour is four numbers");
    return Color::White();
  }
  float c[4];
  for (int i = 0; i < 4; ++i) {
    if (!v[static_cast<std::size_t>(i)].is_number()) {
      r.Fail(where, "a colour is four numbers");
      return Color::White();
    }
    c[i] = v[static_cast<std::size_t>(i)].get<float>();
  }
  return {c[0], c[1], c[2], c[3]};
}

// The rows of a template, one string per board row: its records in cell-index order.
bool ParseBricks(Reader& r, const json& rows, const std::vector<int>& rowSizes, std::vector<BricksBlock>& out,
                 const std::string& where) {
  // On a fault the records read so far stay in `out` and the function returns false. Load and
  // ParseBlocks ignore that result and rely on the Reader's ok flag instead.
  out.clear();
  if (!rows.is_array() || rows.size() != rowSizes.size()) {
    r.Fail(where, "needs one row string per board row (" + std::to_string(rowSizes.size()) + ")");
    return false;
  }
  for (std::size_t row = 0; row < rows.size(); ++row) {
    if (!rows[row].is_string()) {
      r.Fail(where, "row " + std::to_string(row) + " is not text");
      return false;
    }
    std::istringstream in(rows[row].get<std::string>());
    std::string token;
    int count = 0;
    // Records are split at whitespace, so extra spaces used to line up the text don't matter.
    while (in >> token) {
      BricksBlock b;
      if (!BoardContent::ParseRecord(token, b)) {
        // Only the first eight characters are quoted, which keeps a long run of garbage out of the
        // log.
        r.Fail(where, "row " + std::to_string(row) + ": bad record \"" + token.substr(0, 8) + "\"");
        return false;
      }
      out.push_back(b);
      ++count;
    }
    // Checked per row, not just in total: a record is tied to its cell by position alone, so one
    // row too short and the next too long would shift bricks onto wrong cells while the sum still
    // matched.
    if (count != rowSizes[row]) {
      r.Fail(where, "row " + std::to_string(row) + " holds " + std::to_string(count) + " records for " +
                        std::to_string(rowSizes[row]) + " cells");
      return false;
    }
  }
  return true;
}

void ParseBlocks(Reader& r, const json& levels, const char* key, const std::vector<int>& rowSizes, BlocksList& list) {
  const json* arr = r.Array(levels, key, "levels");
  if (!arr) return;
  for (std::size_t i = 0; i < arr->size(); ++i) {
    const json& b = (*arr)[i];
    const std::string where = std::string(key) + "[" + std::to_string(i) + "]";
    SingleBlock block;
    // nam and quality are optional and stay at their defaults when absent or not text. The
    // numbers, positions and bricks that follow are required.
    if (b.is_object() && b.contains("nam") && b["nam"].is_string()) block.nam = b["nam"].get<std::string>();
    if (b.is_object() && b.contains("quality") && b["quality"].is_string()) block.quality = b["quality"].get<std::string>();
    block.ammount = r.Int(b, "ammount", where);
    block.totalEnergy = r.Int(b, "totalEnergy", where);
    if (const json* p = r.Field(b, "positions", where)) {
      int mask = 0;
      for (int s = 0; s < 8; ++s) {
        // Bit s stands for sectorNames[s], the same order as a cell's sector number. With only
        // "up" (1) and "right" (3) true, the mask is 2 + 8 = 10. All eight names must be present,
        // even the false ones.
        if (r.Bool(*p, BlockPositionSheet::sectorNames[static_cast<std::size_t>(s)], where + ".positions")) mask |= 1 << s;
      }
      block.positions.SetMask(mask);
      if (p->contains("addSpace") && (*p)["addSpace"].is_boolean()) block.positions.addSpace = (*p)["addSpace"].get<bool>();
    }
    if (const json* rows = r.Field(b, "bricks", where)) ParseBricks(r, *rows, rowSizes, block.bricks, where);
    // A faulty block is added all the same, so the list keeps the file's order and length; the
    // cleared ok flag is what rejects the content.
    list.blocks.push_back(std::move(block));
  }
}

std::vector<Vector3Int> ParseTable(Reader& r, const json& levels, const char* key) {
  std::vector<Vector3Int> out;
  const json* arr = r.Array(levels, key, "levels", 1);
  if (!arr) return out;
  for (std::size_t i = 0; i < arr->size(); ++i) {
    const json& e = (*arr)[i];
    if (!e.is_array() || e.size() != 3 || !e[0].is_number_integer() || !e[1].is_number_integer() ||
        !e[2].is_number_integer()) {
      r.Fail(std::string(key) + "[" + std::to_string(i) + "]", "an entry is three integers");
      // A bad entry is dropped here, not replaced, so later entries move down one place. The
      // logged index is the one in the file.
      continue;
    }
    out.push_back({e[0].get<int>(), e[1].get<int>(), e[2].get<int>()});
  }
  return out;
}

std::vector<Color> ParseColors(Reader& r, const json& levels, const char* key) {
  std::vector<Color> out;
  const json* arr = r.Array(levels, key, "levels", 1);
  if (!arr) return out;
  for (std::size_t i = 0; i < arr->size(); ++i) out.push_back(ColorOf(r, (*arr)[i], std::string(key) + "[" + std::to_string(i) + "]"));
  return out;
}

}  // namespace

// Writes the outcome to `out`, which is reset first, so "..." simply leaves an empty cell. "b12"
// becomes type 0 with health 12, and "DDD" is a danger cell that is not full. On false, `out`
// holds only defaults.
bool BoardContent::ParseRecord(const std::string& token, BricksBlock& out) {
  out = BricksBlock{};
  if (token == "...") return true;
  if (token == "DDD") {
    out.powerUpValue = -2;
    out.dangerFinish = true;
    return true;
  }
  // One letter and one to three digits. The limit keeps health at 999 or less, so the sum below
  // can't overflow.
  if (token.size() < 2 || token.size() > 4) return false;
  int type;
  switch (token[0]) {
    case 'b': type = 0; break;
    case 'g': type = 1; break;
    case 'x': type = 2; break;
    default: return false;
  }
  int health = 0;
  for (std::size_t i = 1; i < token.size(); ++i) {
    if (token[i] < '0' || token[i] > '9') return false;
    health = health * 10 + (token[i] - '0');
  }
  out.powerUpValue = type;
  out.isFull = true;
  out.health = health;
  return true;
}

BoardContent BoardContent::LoadShipped() { return Load(AssetsFolder() + "/board"); }

BoardContent BoardContent::Load(const std::string& folder) {
  BoardContent c;
  const std::string boardPath = folder + "/board.json";
  const std::string levelsPath = folder + "/levels.json";
  // Both files are parsed before either result is tested, so one run reports trouble in both.
  std::optional<json> board = ParseFile(boardPath);
  std::optional<json> levels = ParseFile(levelsPath);
  if (!board || !levels) return c;

  Reader r(boardPath);
  if (const json* g = r.Field(*board, "grid", "board")) {
    std::vector<float> p = r.Floats(*g, "position", "grid", 3);
    c.position = {p[0], p[1], p[2]};
    c.distanceX = r.Float(*g, "distanceX", "grid");
    c.distanceY = r.Float(*g, "distanceY", "grid");
    c.gridAmmountX = r.Int(*g, "gridAmmountX", "grid");
    c.gridAmmountY = r.Int(*g, "gridAmmountY", "grid");
    c.other = r.Bool(*g, "other", "grid");
    c.scale = r.Float(*g, "scale", "grid", 0.75f);
    c.linkScale = r.Float(*g, "linkScale", "grid", 0.818f);
    c.cellRadius = r.Float(*g, "cellRadius", "grid", 0.3f);
    c.fullItemSize = r.Float(*g, "fullItemSize", "grid", 0.75f);
    c.dangerItemSize = r.Float(*g, "dangerItemSize", "grid", 0.75f);
    if (const json* col = r.Field(*g, "dangerItemColor", "grid")) c.dangerItemColor = ColorOf(r, *col, "grid.dangerItemColor");
    c.ring = r.Int(*g, "ring", "grid", 2);
    // Rejecting odd sizes here also bounds the row loop below, which runs only when no fault has
    // been found so far.
    if (c.gridAmmountX < 1 || c.gridAmmountX > 100 || c.gridAmmountY < 0 || c.gridAmmountY > 100) {
      r.Fail("grid", "board size out of range");
    }
  }
  std::vector<int> rowSizes;
  if (r.ok) {
    for (int row = 0; row < c.gridAmmountY; ++row) {
      // Every second row is one cell shorter, and `other` picks which. With gridAmmountX 9 the
      // rows hold 9, 8, 9 and so on when `other` is false, and 8, 9, 8 when it is true. Validate
      // repeats this formula to count cells, so the two must change together.
      const bool shortRow = (row + (c.other ? 1 : 0)) % 2 == 1;
      rowSizes.push_back(shortRow ? c.gridAmmountX - 1 : c.gridAmmountX);
    }
  }
  if (const json* cells = r.Array(*board, "cells", "board")) {
    for (std::size_t i = 0; i < cells->size(); ++i) {
      const json& e = (*cells)[i];
      const std::string where = "cells[" + std::to_string(i) + "]";
      BoardCell cell;
      if (e.is_object() && e.contains("name") && e["name"].is_string()) cell.name = e["name"].get<std::string>();
      cell.position = {r.Float(e, "x", where), r.Float(e, "y", where)};
      cell.row = r.Int(e, "row", where);
      std::vector<float> links = r.Floats(e, "links", where, 3);
      for (int k = 0; k < 3; ++k) cell.links[static_cast<std::size_t>(k)] = static_cast<int>(links[static_cast<std::size_t>(k)]);
      cell.hex = r.Int(e, "hex", where);
      cell.sector = r.Int(e, "sector", where);
      cell.nearBrick = r.Bool(e, "nearBrick", where);
      if (cell.sector < -1 || cell.sector > 7) r.Fail(where, "sector out of range");
      for (int l : cell.links) {
        // Compared with the size of the JSON array, because c.cells is still being filled and a
        // link may point to a later cell. -1 is allowed and means no link.
        if (l < -1 || l >= static_cast<int>(cells->size())) r.Fail(where, "link out of range");
      }
      // Added even after a fault, since links and template records refer to cells by index.
      c.cells.push_back(cell);
    }
  }
  if (const json* d = r.Field(*board, "dangerDefault", "board")) {
    if (const json* rows = r.Field(*d, "bricks", "dangerDefault")) ParseBricks(r, *rows, rowSizes, c.dangerDefault.bricks, "dangerDefault");
    c.dangerDefault.nam = "danger";
  }
  if (const json* walls = r.Array(*board, "outerWalls", "board")) {
    for (std::size_t i = 0; i < walls->size(); ++i) {
      const std::string where = "outerWalls[" + std::to_string(i) + "]";
      BoardRect w;
      const json& e = (*walls)[i];
      if (e.is_object() && e.contains("name") && e["name"].is_string()) w.name = e["name"].get<std::string>();
      std::vector<float> centre = r.Floats(e, "center", where, 2), size = r.Floats(e, "size", where, 2);
      w.center = {centre[0], centre[1]};
      w.size = {size[0], size[1]};
      c.outerWalls.push_back(w);
    }
  }
  if (const json* w = r.Field(*board, "warning", "board")) {
    c.warningRadius = r.Float(*w, "radius", "warning", 1);
    c.warningWidth = r.Float(*w, "width", "warning", 0.06f);
  }
  if (const json* b = r.Field(*board, "borders", "board")) {
    c.bordersPositionsY = r.Floats(*b, "positionsY", "borders", 3);
    std::vector<float> s = r.Floats(*b, "blockerSize", "borders", 2);
    c.blockerSize = {s[0], s[1]};
  }
  if (const json* bg = r.Field(*board, "background", "board")) {
    c.bgDistanceX = r.Float(*bg, "distanceX", "background");
    c.bgDistanceY = r.Float(*bg, "distanceY", "background");
    c.bgAmmountX = r.Int(*bg, "gridAmmountX", "background");
    c.bgAmmountY = r.Int(*bg, "gridAmmountY", "background");
    c.bgOther = r.Bool(*bg, "other", "background");
    std::vector<float> p = r.Floats(*bg, "position", "background", 3);
    c.bgPosition = {p[0], p[1], p[2]};
    c.bgCellRadius = r.Float(*bg, "cellRadius", "background", 0.5f);
    c.bgR = r.Float(*bg, "r", "background");
    c.bgR2 = r.Float(*bg, "r2", "background");
  }
  if (const json* cam = r.Field(*board, "camera", "board")) {
    c.cameraSize = r.Float(*cam, "orthographicSize", "camera", 5);
    c.cameraAspect = r.Float(*cam, "aspect", "camera", 0.5625f);
  }

  if (!r.ok) return c;  // the levels are laid out on the board: nothing to read them against

  Reader l(levelsPath);
  if (const json* mb = l.Array(*levels, "maxBricks", "levels", 2)) {
    if ((*mb)[0].is_number_integer() && (*mb)[1].is_number_integer()) {
      c.maxBricks = {(*mb)[0].get<int>(), (*mb)[1].get<int>()};
    } else {
      l.Fail("maxBricks", "two integers");
    }
  }
  // The key is optional. Testing contains first avoids the fault that Field would record for a
  // missing key.
  if (const json* per = levels->contains("maxBricksLevels") ? l.Field(*levels, "maxBricksLevels", "levels") : nullptr) {
    // `out` points at the vector inside c that belongs to the mode, so the loop body fills time
    // and hits alike.
    for (const auto& [mode, out] : {std::pair{"time", &c.maxBricksTime}, std::pair{"hits", &c.maxBricksHits}}) {
      const json* list = l.Array(*per, mode, "maxBricksLevels");
      if (!list) continue;
      for (const json& e : *list) {
        if (e.is_array() && e.size() == 2 && e[0].is_number_integer() && e[1].is_number_integer()) {
          out->push_back({e[0].get<int>(), e[1].get<int>()});
        } else {
          l.Fail(std::string("maxBricksLevels.") + mode, "pairs of integers");
          // One bad pair empties the whole list. Entries are looked up by level, so a list with a
          // gap would give later levels the wrong range.
          out->clear();
          break;
        }
      }
    }
  }
  c.unlockedBlocks = l.Int(*levels, "unlockedBlocks", "levels", 5);
  c.addingIntensityColor = l.Float(*levels, "addingIntensityColor", "levels", 0.1f);
  c.energyLevel = ParseTable(l, *levels, "energyLevel");
  c.energyLevelHits = ParseTable(l, *levels, "energyLevelHits");
  c.colorLevel = ParseColors(l, *levels, "colorLevel");
  c.colorLevelHits = ParseColors(l, *levels, "colorLevelHits");
  ParseBlocks(l, *levels, "source", rowSizes, c.source);
  ParseBlocks(l, *levels, "sourceHidden", rowSizes, c.sourceHidden);
  ParseBlocks(l, *levels, "sourceEmpty", rowSizes, c.sourceEmpty);

  // The one place where valid can become true. The faults of both files count, including those
  // where a fallback was used.
  c.valid = r.ok && l.ok;
  return c;
}

// Collects faults instead of stopping at the first, so each later check must cope with content
// that an earlier one has already found broken.
std::vector<std::string> BoardContent::Validate() const {
  std::vector<std::string> faults;
  const int n = static_cast<int>(cells.size());
  auto fault = [&](std::string s) { faults.push_back(std::move(s)); };
  if (!valid) fault("the content did not load");
  int expected = 0;
  for (int row = 0; row < gridAmmountY; ++row) expected += (row + (other ? 1 : 0)) % 2 == 1 ? gridAmmountX - 1 : gridAmmountX;
  if (expected != n) fault("the board lists " + std::to_string(n) + " cells, its layout makes " + std::to_string(expected));

  auto checkTemplate = [&](const SingleBlock& b, const std::string& list) {
    if (static_cast<int>(b.bricks.size()) != n) {
      fault(list + " " + b.nam + ": " + std::to_string(b.bricks.size()) + " records for " + std::to_string(n) + " cells");
    }
  };
  checkTemplate(dangerDefault, "danger template");
  for (const auto* list : {&source, &sourceHidden, &sourceEmpty}) {
    const char* name = list == &source ? "source" : list == &sourceHidden ? "sourceHidden" : "sourceEmpty";
    for (const SingleBlock& b : list->blocks) {
      checkTemplate(b, name);
      if (b.positions.Mask() == 0) fault(std::string(name) + " " + b.nam + ": occupies no sector");
      // Bounded by both the record count and the cell count, as a template of the wrong length was
      // only noted above and is still walked.
      for (std::size_t i = 0; i < b.bricks.size() && static_cast<int>(i) < n; ++i) {
        if (!b.bricks[i].isFull) continue;
        const BoardCell& cell = cells[i];
        if (list == &sourceEmpty) fault(std::string(name) + " " + b.nam + ": an empty block holds a brick");
        // The generator gives each Hits-mode level its gravity and explosive brick and the Time mode
        // none; a template's own would add to them in both modes.
        if (b.bricks[i].powerUpValue != 0) {
          fault(std::string(name) + " " + b.nam + ": a power brick at " + cell.name + " (only the generator places them)");
        }
        // The sign is tested before the shift, since shifting by -1 is undefined. For a block with
        // mask 10, a brick in sector 1 or 3 passes and one in sector 2 is a fault.
        if (cell.sector < 0 || !((b.positions.Mask() >> cell.sector) & 1)) {
          fault(std::string(name) + " " + b.nam + ": brick at " + cell.name + " outside its sectors");
        }
        // With ring 2, bricks may start at hex distance 4; distance 3 is the row of nearBrick
        // cells, which must stay free in the templates.
        if (cell.hex < ring + 2) fault(std::string(name) + " " + b.nam + ": brick at " + cell.name + " next to the ring");
      }
    }
  }

  // Links: to nearer neighbours, and every way inward ends in the ring.
  const float spacing = distanceX / 100.f;
  // Drops the -1 entries, out-of-range indexes and repeats from the three raw links, so the checks
  // below see each neighbour once and can index cells directly.
  auto compact = [&](const BoardCell& c) {
    std::vector<int> out;
    for (int l : c.links) {
      if (l >= 0 && l < n && std::find(out.begin(), out.end(), l) == out.end()) out.push_back(l);
    }
    return out;
  };
  for (int i = 0; i < n; ++i) {
    const BoardCell& c = cells[static_cast<std::size_t>(i)];
    const std::vector<int> links = compact(c);
    if (c.hex > 0 && links.empty()) fault("cell " + c.name + " has no inward link");
    for (int j : links) {
      const BoardCell& o = cells[static_cast<std::size_t>(j)];
      if (j == i) fault("cell " + c.name + " links to itself");
      if (std::fabs(Vector2::Distance(o.position, c.position) - spacing) > 0.01f) fault("cell " + c.name + " links to " + o.name + ", not a neighbour");
      if (o.position.Magnitude() >= c.position.Magnitude()) fault("cell " + c.name + " links to " + o.name + ", not nearer the centre");
    }
    // The index test guards against a danger template shorter than the board.
    const bool isRing = i < static_cast<int>(dangerDefault.bricks.size()) && dangerDefault.bricks[static_cast<std::size_t>(i)].powerUpValue == -2;
    if (isRing != (c.hex == ring)) fault("cell " + c.name + ": the danger template and the ring disagree");
    if (c.nearBrick != (c.hex == ring + 1)) fault("cell " + c.name + ": nearBrick is not the cell's place next to the ring");
    if (c.hex > ring) {
      // Walks all inward links from this cell with a stack. Cells on the ring are not pushed, so
      // the walk ends there.
      std::vector<int> todo{i};
      std::set<int> seen;
      bool reached = false;
      while (!todo.empty()) {
        const int k = todo.back();
        todo.pop_back();
        // Skips cells already visited. It also ends the walk when faulty links form a loop, which
        // the checks above report but do not prevent.
        if (!seen.insert(k).second) continue;
        for (int j : compact(cells[static_cast<std::size_t>(k)])) {
          const int h = cells[static_cast<std::size_t>(j)].hex;
          if (h == ring) reached = true;
          else if (h < ring) fault("cell " + c.name + ": a way inward passes the ring");
          else todo.push_back(j);
        }
      }
      if (!reached) fault("cell " + c.name + " never reaches the ring");
    }
  }

  // Sector covers. The pool is what RestartStoredBlocks builds.
  std::vector<const SingleBlock*> pool;
  for (const SingleBlock& b : source.blocks) pool.push_back(&b);
  for (int i = 0; i < unlockedBlocks && i < static_cast<int>(sourceHidden.blocks.size()); ++i) pool.push_back(&sourceHidden.blocks[static_cast<std::size_t>(i)]);
  std::bitset<256> coverable;
  // The empty set needs no block, and it is the base that every cover is built from.
  coverable[0] = true;
  for (int m = 1; m < 256; ++m) {  // a set of sectors is coverable when one block plus a coverable rest fills it
    const int low = m & -m;  // some block must take the lowest sector; the rest is a smaller set
    for (const SingleBlock* b : pool) {
      const int bm = b->positions.Mask();
      // The block must take the lowest free sector and lie wholly inside m. For m = 6 (sectors 1
      // and 2), low is 2; a block of mask 2 works if set 4 is coverable. The rest is smaller than
      // m, so ascending order has already settled it.
      if ((bm & low) && (bm & m) == bm && coverable[static_cast<std::size_t>(m & ~bm)]) {
        coverable[static_cast<std::size_t>(m)] = true;
        break;
      }
    }
  }
  int stuck = 0;
  for (int m = 1; m < 256; ++m) stuck += coverable[static_cast<std::size_t>(m)] ? 0 : 1;
  if (stuck > 0) fault(std::to_string(stuck) + " sets of free sectors cannot be completed by the pool");

  // Brick counts of complete covers (brick blocks and at most two empty ones): some must lie in maxBricks.
  constexpr int maxCount = 512;
  // totals[m][used] has bit k set when the sectors in m can be filled exactly by blocks with k
  // bricks in all, `used` of them empty ones. The table takes 48 KB, so a vector keeps it off the
  // stack.
  std::vector<std::array<std::bitset<maxCount>, 3>> totals(256);
  totals[0][0][0] = true;
  auto countOf = [](const SingleBlock& b) {
    int k = 0;
    for (const BricksBlock& r : b.bricks) k += r.isFull ? 1 : 0;
    return k;
  };
  for (int m = 1; m < 256; ++m) {
    const int low = m & -m;
    for (int used = 0; used < 3; ++used) {
      for (const SingleBlock* b : pool) {
        const int bm = b->positions.Mask();
        if (!(bm & low) || (bm & m) != bm) continue;
        // Shifting adds this block's bricks to each count of the rest: counts of 20 and 35 with a
        // block of 12 become 32 and 47. Counts of 512 and above fall off the end.
        totals[static_cast<std::size_t>(m)][static_cast<std::size_t>(used)] |= totals[static_cast<std::size_t>(m & ~bm)][static_cast<std::size_t>(used)] << static_cast<std::size_t>(countOf(*b));
      }
      if (used > 0) {
        for (const SingleBlock& e : sourceEmpty.blocks) {
          const int bm = e.positions.Mask();
          if (!(bm & low) || (bm & m) != bm) continue;
          // An empty block adds no bricks, so the counts carry over unshifted from the rest with
          // one empty block fewer.
          totals[static_cast<std::size_t>(m)][static_cast<std::size_t>(used)] |= totals[static_cast<std::size_t>(m & ~bm)][static_cast<std::size_t>(used - 1)];
        }
      }
    }
  }
  // Looks only at set 255, the full board. The range is cut to the table's 0..511, and a reversed
  // range runs no loop and gives false.
  auto reachable = [&](Vector2Int range) {
    for (int used = 0; used < 3; ++used) {
      for (int k = std::max(0, range.x); k <= std::min(maxCount - 1, range.y); ++k) {
        if (totals[255][static_cast<std::size_t>(used)][static_cast<std::size_t>(k)]) return true;
      }
    }
    return false;
  };
  auto checkRange = [&](Vector2Int range, const std::string& name) {
    // The shape is tested first so that a malformed range gives one fault and not a second about
    // covers.
    if (range.x < 1 || range.x > range.y) {
      fault(name + " is not a range of at least one brick");
    } else if (!reachable(range)) {
      fault("no complete cover of the sectors has between " + std::to_string(range.x) + " and " + std::to_string(range.y) + " bricks (" + name + ")");
    }
  };
  if (!reachable(maxBricks)) fault("no complete cover of the sectors has between " + std::to_string(maxBricks.x) + " and " + std::to_string(maxBricks.y) + " bricks");
  for (const auto& [list, name] : {std::pair{&maxBricksTime, "maxBricksLevels.time"}, std::pair{&maxBricksHits, "maxBricksLevels.hits"}}) {
    for (std::size_t i = 0; i < list->size(); ++i) checkRange((*list)[i], std::string(name) + "[" + std::to_string(i) + "]");
  }

  // Targets and colours.
  auto checkTable = [&](const std::vector<Vector3Int>& t, const char* name) {
    if (t.empty()) fault(std::string(name) + " is empty");
    for (std::size_t i = 0; i < t.size(); ++i) {
      if (t[i].x < 1) fault(std::string(name) + "[" + std::to_string(i) + "]: target below 1");
      if (t[i].y > t[i].z || t[i].y < 0) fault(std::string(name) + "[" + std::to_string(i) + "]: multiplier range reversed or negative");
    }
  };
  checkTable(energyLevel, "energyLevel");
  checkTable(energyLevelHits, "energyLevelHits");
  // One colour more than there are targets, and at least eight: 10 targets need 11 colours, while
  // 3 targets still need 8.
  if (colorLevel.size() < energyLevel.size() + 1 || colorLevel.size() < 8) fault("colorLevel is too short for energyLevel");
  if (colorLevelHits.size() < energyLevelHits.size() + 1 || colorLevelHits.size() < 8) fault("colorLevelHits is too short for energyLevelHits");
  if (maxBricks.x < 1 || maxBricks.x > maxBricks.y) fault("maxBricks is not a range of at least one brick");
  return faults;
}

}  // namespace inward
