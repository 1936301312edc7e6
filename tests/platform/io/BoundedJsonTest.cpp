/*
 * Checks that ParseBoundedJson takes text within a byte limit and a depth limit and yields the
 * plain parser's value, and that it otherwise returns nothing, with a reason where the caller
 * asked for one.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/io/BoundedJson.h"

namespace inward {
namespace {

// Wraps the number 1 in depth objects, so Nested(2) is {"a":{"a":1}}. A level costs six bytes,
// five to open and one to close.
std::string Nested(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += "{\"a\":";
  text += "1";
  for (int i = 0; i < depth; ++i) text += "}";
  return text;
}

TEST(BoundedJsonTest, AcceptsTextWithinTheBoundsAndRefusesTheRestWithAReason) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t maxBytes;
    int maxDepth;
    bool accepted;
    const char* reason;
  };
  const Case cases[] = {
      {"depth at the bound", Nested(4), 1024, 4, true, ""},
      {"one level too deep", Nested(5), 1024, 4, false, "deeper than 4"},
      {"arrays count too", "[[[[[1]]]]]", 1024, 4, false, "deeper than 4"},
      {"size at the bound", "[1,2]", 5, 4, true, ""},
      {"one byte too long", "[1,2] ", 5, 4, false, "larger than 5"},
      {"syntax error", "{\"a\":", 1024, 4, false, "not JSON"},
      {"scalar at the top", "42", 1024, 0, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    auto parsed = ParseBoundedJson(c.text, c.maxBytes, c.maxDepth, &error);
    EXPECT_EQ(parsed.has_value(), c.accepted);
    if (c.accepted) {
      EXPECT_EQ(*parsed, nlohmann::json::parse(c.text));
    } else {
      EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
  }
}

TEST(BoundedJsonTest, HundredThousandNestedObjectsAreRefusedWithoutBuildingThem) {
  const std::string text = Nested(100000);
  // Passing the text's own size as the limit leaves depth as the only ground for refusal, and the
  // null error pointer is legal here.
  EXPECT_FALSE(ParseBoundedJson(text, text.size(), 32, nullptr).has_value());
}

}  // namespace
}  // namespace inward
