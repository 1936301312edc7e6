// The window's remembered place and size: a round trip through the data folder, and every damaged
// form of the file falling back to the default size with a log line.
#include <gtest/gtest.h>

#include <string>

#include "platform/io/Debug.h"
#include "platform/io/Files.h"
#include "platform/render/Window.h"
#include "state/StateTestSupport.h"

namespace inward::test {
namespace {

// Runs WindowGeometry through one file path under the fixture's root: a test puts something there,
// or nothing, and then calls Read with 540 by 960 as the default size. The file comes either from
// Write, for the round trip, or as raw text through Files, for the damaged forms. What separates a
// missing file from a damaged one is the log, since both give the default.
class WindowGeometryTest : public SaveFolderTest {
protected:
  std::string Path() const { return (root / "window.json").string(); }
};

TEST_F(WindowGeometryTest, RoundTrip) {
  const struct {
    WindowGeometry g;
  } cases[] = {{{120, -40, 600, 1100, true, false}}, {{0, 0, 1080, 2340, true, true}}, {{0, 0, 540, 960, false, false}}};
  for (const auto& c : cases) {
    ASSERT_TRUE(c.g.Write(Path()));
    const WindowGeometry back = WindowGeometry::Read(Path(), 540, 960);
    EXPECT_EQ(back.width, c.g.width);
    EXPECT_EQ(back.height, c.g.height);
    EXPECT_EQ(back.hasPosition, c.g.hasPosition);
    // x and y are compared just for cases that carry a position, so what Read leaves in them
    // without one is not pinned down.
    if (c.g.hasPosition) {
      EXPECT_EQ(back.x, c.g.x);
      EXPECT_EQ(back.y, c.g.y);
    }
    EXPECT_EQ(back.fullscreen, c.g.fullscreen);
  }
}

TEST_F(WindowGeometryTest, AMissingFileGivesTheDefaultQuietly) {
  LogCapture log;
  const WindowGeometry g = WindowGeometry::Read(Path(), 540, 960);
  EXPECT_EQ(g.width, 540);
  EXPECT_EQ(g.height, 960);
  EXPECT_FALSE(g.hasPosition);
  EXPECT_FALSE(log.Contains("DAMAGED"));
}

TEST_F(WindowGeometryTest, ADamagedFileIsLoggedAndGivesTheDefault) {
  // Well-formed JSON with a plausible size; its pad of 10,000 characters is what sets it apart.
  // The string must outlive forms, which borrows its c_str().
  const std::string huge = "{\"width\": 600, \"height\": 900, \"pad\": \"" + std::string(10000, 'x') + "\"}";
  const char* forms[] = {"",
                         "not json",
                         "[600, 900]",
                         "{\"width\": 600}",
                         "{\"width\": 10, \"height\": 900}",
                         "{\"width\": 600, \"height\": 99999999}",
                         "{\"width\": 600.5, \"height\": 900}",
                         "{\"width\": \"600\", \"height\": 900}",
                         "{\"width\": 600, \"height\": 900, \"x\": 5}",
                         "{\"width\": 600, \"height\": 900, \"fullscreen\": 1}",
                         "{\"width\": 600, \"height\": 900, \"x\": {\"a\": [1]}, \"y\": 0}",
                         huge.c_str()};
  for (const char* form : forms) {
    // Cut to 60 characters so that a failure on the huge form does not flood the output.
    SCOPED_TRACE(std::string(form).substr(0, 60));
    ASSERT_TRUE(Files::WriteAtomic(Path(), std::string_view(form)));
    // A new capture for each form, so a line logged for an earlier one cannot satisfy the check
    // below.
    LogCapture log;
    const WindowGeometry g = WindowGeometry::Read(Path(), 540, 960);
    EXPECT_EQ(g.width, 540);
    EXPECT_EQ(g.height, 960);
    EXPECT_FALSE(g.hasPosition);
    EXPECT_FALSE(g.fullscreen);
    EXPECT_TRUE(log.Contains("THE SAVED GEOMETRY (" + Path() + ") IS DAMAGED"));
  }
}

}  // namespace
}  // namespace inward::test
