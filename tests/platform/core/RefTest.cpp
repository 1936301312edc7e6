#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace inward {
namespace {

// Reading through an empty or dead Ref stops with the reason instead of reading freed memory.
TEST(RefDeathTest, DereferencingAnEmptyOrDestroyedRefStopsWithTheReason) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Ref<GameObject> empty;
  EXPECT_DEATH((void)empty->name, "AN EMPTY REF WAS DEREFERENCED");
  EXPECT_DEATH((void)(*empty).name, "AN EMPTY REF WAS DEREFERENCED");

  Engine engine;
  Ref<GameObject> ref = engine.ActiveScene().CreateObject("gone");
  EXPECT_EQ(ref->name, "gone");
  engine.Destroy(ref.Get());
  engine.Step();
  ASSERT_FALSE(ref);
  EXPECT_DEATH((void)ref->name, "THE OBJECT WAS DESTROYED BUT IS STILL USED");
}

}  // namespace
}  // namespace inward
