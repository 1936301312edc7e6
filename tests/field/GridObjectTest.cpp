#include <gtest/gtest.h>

#include "FieldTestSupport.h"
#include "field/SaveAlertCollider.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/WorldText.h"
#include "shooting/NewBulletsController.h"

namespace inward::test {
namespace {

class GridObjectTest : public FieldTest {
protected:
  void SetUp() override {
    FieldTest::SetUp();
    BuildField();
  }
  // A brick of `type` and `energy` on cell `i`.
  GridObject* Brick(int i, int type, int energy, Color color = {0.3f, 0.3f, 0.3f, 1}) {
    GridObject* g = Cell(i);
    g->SetEmpty();
    g->brickProperties = BricksBlock{};
    g->brickProperties.powerUpValue = type;
    g->brickProperties.isFull = true;
    g->brickProperties.health = energy;
    g->InputValuesFromBrickProperties();
    g->SetColor(color);
    return g;
  }
};

TEST_F(GridObjectTest, NumberShowsFromTwoAndHitsDarkenOnlyBrightBricks) {
  struct Case {
    int energy;
    Color color;
    bool survives;
    Color after;
    bool numberShown;
  };
  const Case cases[] = {
      {3, {0.6f, 0.5f, 0.4f, 1}, true, {0.584f, 0.484f, 0.384f, 1}, true},  // bright: darkens by 0.016
      {3, {0.5f, 0.4f, 0.3f, 1}, true, {0.5f, 0.4f, 0.3f, 1}, false},       // sum 1.2: keeps its colour; 2 left shows "2"
      {2, {0.6f, 0.5f, 0.4f, 1}, true, {0.584f, 0.484f, 0.384f, 1}, false},  // 1 left: no number
      {1, {0.6f, 0.5f, 0.4f, 1}, false, {0.6f, 0.5f, 0.4f, 1}, false},      // breaks
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("energy " + std::to_string(c.energy));
    GridObject* g = Brick(80, 0, c.energy, c.color);
    EXPECT_EQ(g->numberB->IsEnabled(), c.energy >= 2);
    EXPECT_EQ(g->ReduceBrick(1), c.survives);
    const Color now = g->CurrentColor();
    EXPECT_NEAR(now.r, c.after.r, 1e-5f);
    EXPECT_NEAR(now.b, c.after.b, 1e-5f);
    if (c.survives) {
      EXPECT_EQ(g->numberB->IsEnabled(), c.energy - 1 >= 2);
      if (c.energy - 1 >= 2) {
        EXPECT_EQ(g->numberB->text, std::to_string(c.energy - 1));
      }
    }
  }
  Brick(80, 0, 3, {0.5f, 0.4f, 0.3f, 1})->ReduceBrick(1);
  EXPECT_TRUE(Cell(80)->numberB->IsEnabled());
  EXPECT_EQ(Cell(80)->numberB->text, "2");
}

TEST_F(GridObjectTest, ExplosionHurtsByRingAndChainsIntoANearbyExplosiveBrick) {
  // Cells on the row y = 0 right of the centre: 102 (x 1.44), 103 (1.92), 104 (2.4).
  GridObject* blast = Brick(102, 2, 1);
  GridObject* neighbour = Brick(103, 2, 12);  // an explosive brick 0.48 away: inside the 0.8 circle
  GridObject* outer = Brick(104, 0, 30);      // 0.96 away: only the 1.2 circle
  EXPECT_FALSE(blast->ReduceBrick(1)) << "the breaking brick's explosion runs inside the hit";
  // The neighbour's collider reaches into the 0.4 circle too: 12 off it; the outer brick loses 8.
  EXPECT_EQ(neighbour->energy, 0);
  EXPECT_EQ(outer->energy, 22);
  // The caller then clears what reached 0: the neighbour explodes in turn.
  blast->ExplodeEmptyDetect(1.2f);
  EXPECT_FALSE(neighbour->hasSomething);
  EXPECT_FALSE(blast->hasSomething);
  EXPECT_LT(outer->energy, 22) << "the second explosion reached it";
}

TEST_F(GridObjectTest, GravityBrickRaisesTheCounter) {
  for (auto [before, after] : {std::pair{0, 2}, std::pair{2, 3}, std::pair{1, 1}, std::pair{3, 3}}) {
    field.balls->gravityPower = before;
    EXPECT_FALSE(Brick(90, 1, 1)->ReduceBrick(1));
    EXPECT_EQ(field.balls->gravityPower, after) << before;
  }
}

TEST_F(GridObjectTest, TypesSetLayerColliderNumberAndFlags) {
  struct Case {
    int type;
    bool hasSomething, isDanger, collider, number;
    const char* layer;
  };
  const Case cases[] = {
      {0, true, false, true, true, "Full"},   {1, true, false, true, true, "Full"},
      {2, true, false, true, true, "Full"},   {-2, false, true, false, false, "Default"},
      {-1, false, false, false, false, "Empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type));
    GridObject* g = Cell(70);
    g->energy = 5;
    g->brickType = c.type;
    g->ChooseBrickType();
    EXPECT_EQ(g->hasSomething, c.hasSomething);
    EXPECT_EQ(g->isDanger, c.isDanger);
    EXPECT_EQ(g->Collider()->IsEnabled(), c.collider);
    EXPECT_EQ(g->numberB->IsEnabled(), c.number);
    EXPECT_EQ(g->gameObject->layer, Layers::NameToLayer(c.layer));
    EXPECT_EQ(g->numberB->gameObject->layer, Layers::NameToLayer(c.layer)) << "the first children follow";
  }
}

// The alert zone acts once: the first touching cell that holds a brick turns into a danger cell and the
// background switches to colour set 1; an empty cell does not set it off.
TEST_F(GridObjectTest, AlertZoneMarksTheFirstBrickOnlyAndSwitchesColourSetOne) {
  GameObject* zoneObject = engine->ActiveScene().CreateObject("AlertZone");
  auto* zone = zoneObject->AddComponent<SaveAlertCollider>();
  std::vector<int> sets;
  zone->colorControl = [&](int set) { sets.push_back(set); };
  GridObject* empty = Cell(60);
  empty->SetEmpty();
  GridObject* first = Brick(61, 0, 5);
  GridObject* second = Brick(62, 0, 5);

  zone->OnTriggerStay2D(*empty->Collider());
  EXPECT_TRUE(zoneObject->ActiveSelf());
  EXPECT_FALSE(empty->isDanger);
  zone->OnTriggerStay2D(*first->Collider());
  zone->OnCollisionStay2D(*second->Collider());  // the same step, after the zone went off
  EXPECT_TRUE(first->isDanger);
  EXPECT_FALSE(second->isDanger);
  EXPECT_FALSE(zoneObject->ActiveSelf());
  EXPECT_EQ(sets, std::vector<int>{1});
}

}  // namespace
}  // namespace inward::test
