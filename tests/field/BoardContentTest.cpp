/*
 * Checks the board content at three stages. The shipped content must pass Validate, copies of it
 * broken in one way each must make Validate name that fault, and damaged files on disk must make
 * Load return invalid content with a logged reason. The last test builds the real field, lets the
 * grid find its neighbours by physics casts, and compares them with the links stored in the
 * content.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "field/CloseItemChanger.h"
#include "FieldTestSupport.h"
#include "platform/io/Debug.h"
#include "platform/physics/Physics2D.h"
#include "platform/io/Settings.h"

namespace inward::test {
namespace {

// Matches on part of a message, so a case quotes just the wording that identifies its fault;
// further faults in the list don't matter.
bool HasFault(const std::vector<std::string>& faults, const std::string& part) {
  for (const std::string& f : faults) {
    if (f.find(part) != std::string::npos) return true;
  }
  return false;
}

std::string Join(const std::vector<std::string>& faults) {
  std::string s;
  // Stops after ten faults to keep a failure message readable when one mistake breaks many cells.
  for (std::size_t i = 0; i < faults.size() && i < 10; ++i) s += faults[i] + "\n";
  return s;
}

TEST(BoardContentTest, ShippedContentMeetsWhatGenerationNeeds) {
  const BoardContent& c = ShippedContent();
  ASSERT_TRUE(c.valid);
  const std::vector<std::string> faults = c.Validate();
  EXPECT_TRUE(faults.empty()) << Join(faults);
  // Enough brick cells outside the ring and next-to-ring cells for the largest level.
  int free = 0;
  for (const BoardCell& cell : c.cells) free += cell.hex >= c.ring + 2 ? 1 : 0;
  // The upper end of the range is the demanding one: with {24, 60}, at least 60 cells must lie two
  // or more hexes past the ring value.
  EXPECT_GE(free, c.maxBricks.y);
  EXPECT_EQ(c.maxBricks, (Vector2Int{24, 60}));
  // Both modes bring their own ranges, level by level; every one fits the board.
  EXPECT_FALSE(c.maxBricksTime.empty());
  EXPECT_FALSE(c.maxBricksHits.empty());
  for (const auto* list : {&c.maxBricksTime, &c.maxBricksHits}) {
    for (const Vector2Int& r : *list) EXPECT_GE(free, r.y);
  }
}

TEST(BoardContentTest, ValidateNamesEachBrokenCondition) {
  struct Case {
    const char* name;
    std::function<void(BoardContent&)> breakIt;
    const char* fault;
  };
  // Some cases sit right at a limit: a colorLevel exactly as long as energyLevel is already too
  // short, and 170 to 180 bricks is fewer than the 199 cells yet no cover reaches it.
  const Case cases[] = {
      {"a record short", [](BoardContent& c) { c.source.blocks[3].bricks.pop_back(); }, "records for"},
      {"no way to fill a lone sector",
       [](BoardContent& c) {
         // Drop every block that can fill "up" alone or with other sectors (bit 1).
         for (BlocksList* l : {&c.source, &c.sourceHidden}) {
           // A mask of 3 has bit 1 set and is erased, a mask of 1 stays, and 0xFF stays because it
           // fills all eight sectors by itself. A cover that has other sectors filled and lacks
           // "up" then has no block to finish it.
           std::erase_if(l->blocks, [](const SingleBlock& b) { return (b.positions.Mask() & 2) && b.positions.Mask() != 0xFF; });
         }
       },
       "cannot be completed"},
      {"power brick in a block",
       [](BoardContent& c) {
         // A hidden block (in the pool) with one brick turned explosive.
         for (BricksBlock& r : c.sourceHidden.blocks[2].bricks) {
           if (r.isFull) {
             r.powerUpValue = 2;
             break;
           }
         }
       },
       "a power brick at"},
      {"target below one", [](BoardContent& c) { c.energyLevelHits[7].x = 0; }, "target below 1"},
      {"time target below one", [](BoardContent& c) { c.energyLevel[4].x = 0; }, "target below 1"},
      {"colours short", [](BoardContent& c) { c.colorLevel.resize(c.energyLevel.size()); }, "colorLevel is too short"},
      {"brick range out of reach", [](BoardContent& c) { c.maxBricks = {170, 180}; }, "no complete cover"},
      {"level brick range out of reach", [](BoardContent& c) { c.maxBricksHits.push_back({170, 180}); }, "bricks (maxBricksLevels.hits["},
      {"level brick range reversed", [](BoardContent& c) { c.maxBricksTime.push_back({9, 8}); }, "is not a range of at least one brick"},
      {"link outward",
       [](BoardContent& c) {
         // Cell 100 links to its outer neighbour.
         for (std::size_t j = 0; j < c.cells.size(); ++j) {
           // A neighbour is a cell less than 0.5 away, and outer means more than 0.1 farther from
           // the origin, which leaves out cells at about the same distance.
           if (Vector2::Distance(c.cells[j].position, c.cells[100].position) < 0.5f &&
               c.cells[j].position.Magnitude() > c.cells[100].position.Magnitude() + 0.1f) {
             c.cells[100].links[0] = static_cast<int>(j);
             break;
           }
         }
       },
       "not nearer the centre"},
      {"no links", [](BoardContent& c) { c.cells[150].links = {-1, -1, -1}; }, "no inward link"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Each case breaks its own copy, so the shared shipped content stays intact and faults don't
    // add up between cases.
    BoardContent broken = ShippedContent();
    k.breakIt(broken);
    EXPECT_TRUE(HasFault(broken.Validate(), k.fault)) << Join(broken.Validate());
  }
}

TEST(BoardContentTest, HostileFilesAreRefusedWithAReason) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("inward-board-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string shipped = AssetsFolder() + "/board";
  auto write = [&](const char* name, const std::string& text) { std::ofstream(dir / name, std::ios::trunc) << text; };
  auto read = [](const std::string& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string board = read(shipped + "/board.json");
  const std::string levels = read(shipped + "/levels.json");
  struct Case {
    const char* name;
    std::string board, levels;
    const char* logged;
  };
  const std::size_t at = levels.find("\"bricks\"");
  std::string shortRow = levels;
  // Removes one four-character entry after the first "bricks" key, leaving that row one record
  // short. The bad record case instead swaps three characters for three, so the row keeps its
  // length.
  shortRow.replace(shortRow.find(" ...", at), 4, "");
  const Case cases[] = {
      {"not json", "{", levels, "not a JSON object"},
      {"missing grid", "{}", levels, "missing \"grid\""},
      {"row short of records", board, shortRow, "records for"},
      {"bad record", board, std::string(levels).replace(levels.find("...", at), 3, "q!?"), "bad record"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both files are rewritten for every case, so damage from the previous one can't carry over.
    write("board.json", c.board);
    write("levels.json", c.levels);
    LogCapture log;
    BoardContent content = BoardContent::Load(dir.string());
    EXPECT_FALSE(content.valid);
    EXPECT_TRUE(log.Contains(c.logged));
  }
  std::filesystem::remove_all(dir);
}

class BoardLinksTest : public FieldTest {};

// The links the board ships with are the ones the inward casts find on the real board.
TEST_F(BoardLinksTest, CastsOnTheBoardFindTheShippedLinks) {
  BuildField();
  const BoardContent& c = ShippedContent();
  // The neighbour search runs as a routine, so the engine has to step before its results are read.
  field.grid->StartRoutine(field.grid->SettingNeighbors());
  engine->Step();
  engine->Step();
  field.grid->RefreshAllBricks();
  // The loop indexes both lists with the same i, so differing sizes must stop the test here.
  ASSERT_EQ(field.grid->allBricks.size(), c.cells.size());
  int checked = 0;
  for (std::size_t i = 0; i < c.cells.size(); ++i) {
    SCOPED_TRACE("cell " + c.cells[i].name);
    const CloseItemChanger* links = field.grid->allBricks[i]->coli;
    ASSERT_EQ(links->gridNeighbors.size(), 3u) << "the casts fill three raw entries";
    for (int k = 0; k < 3; ++k) {
      const int expected = c.cells[i].links[static_cast<std::size_t>(k)];
      const GridObject* got = links->gridNeighbors[static_cast<std::size_t>(k)].Get();
      // A cell object's name is its index in the content, so a hit on "57" must match link 57; a
      // cast that found nothing counts as -1, the value for no link.
      EXPECT_EQ(got ? std::stoi(got->gameObject->name) : -1, expected) << "cast " << "ABC"[k];
      ++checked;
    }
  }
  // 199 cells with three casts each make 597 comparisons, so a board that came out smaller can't
  // pass unnoticed.
  EXPECT_EQ(checked, 3 * 199);
}

}  // namespace
}  // namespace inward::test
