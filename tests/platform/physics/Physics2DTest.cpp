/*
 * Builds small scenes of boxes, circles and polygons and checks what Physics2D answers about them:
 * casts, overlaps, contacts and contact callbacks. The helpers place an object in the engine's
 * active scene and then add its collider; the static queries take no engine, so each test or
 * fixture first builds its own Engine, and they answer for that one. Results are mostly compared
 * as a comma-separated list of object names, which checks both the set and its order. The last
 * part moves objects between queries and compares random casts with a separate brute-force
 * calculation.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/io/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PolygonCollider2D.h"

namespace inward {
namespace {

// An absolute tolerance for coordinates of a few units to a few tens. Checks with larger numbers
// or searched values use a wider one of their own.
constexpr float kTol = 1e-4f;

// Lists the corners counter-clockwise, the first at startDegrees. Six sides of radius 0.5 put
// corners at (0.5, 0) and (-0.5, 0). Four sides of radius sqrt(0.5) starting at 45 degrees give
// the unit square with corners at (+-0.5, +-0.5).
std::vector<Vector2> RegularPolygon(int sides, float radius, float startDegrees = 0) {
  std::vector<Vector2> pts;
  for (int i = 0; i < sides; ++i) {
    const float a = (startDegrees + 360.f * static_cast<float>(i) / static_cast<float>(sides)) * Mathf::Deg2Rad;
    pts.push_back({radius * std::cos(a), radius * std::sin(a)});
  }
  return pts;
}

// Sets the whole transform before the caller adds a collider, so the collider joins the physics at
// its final place, turn and scale.
GameObject* Place(Engine& e, const std::string& name, Vector2 pos, float rotation = 0, Vector2 scale = {1, 1}) {
  GameObject* o = e.ActiveScene().CreateObject(name);
  o->transform.SetPosition(pos);
  o->transform.SetRotation(rotation);
  o->transform.SetLocalScale({scale.x, scale.y, 1});
  return o;
}

GameObject* AddBox(Engine& e, const std::string& name, Vector2 pos, Vector2 size, float rotation = 0) {
  GameObject* o = Place(e, name, pos, rotation);
  o->AddComponent<BoxCollider2D>(size);
  return o;
}

GameObject* AddCircle(Engine& e, const std::string& name, Vector2 pos, float radius) {
  GameObject* o = Place(e, name, pos);
  o->AddComponent<CircleCollider2D>(radius);
  return o;
}

GameObject* AddPolygon(Engine& e, const std::string& name, Vector2 pos, std::vector<Vector2> pts, float rotation = 0,
                       Vector2 scale = {1, 1}) {
  GameObject* o = Place(e, name, pos, rotation, scale);
  o->AddComponent<PolygonCollider2D>(std::move(pts));
  return o;
}

std::string Names(const std::vector<RaycastHit2D>& hits) {
  std::string s;
  // A hit without a collider prints as "?", so an empty entry in a result shows up as a failed
  // comparison instead of a null dereference.
  for (const auto& h : hits) s += (s.empty() ? "" : ",") + (h.collider ? h.collider->gameObject->name : "?");
  return s;
}

// Unlike the overload for hits, this one dereferences each entry, so the list must hold no null
// pointers.
std::string Names(const std::vector<Collider2D*>& cs) {
  std::string s;
  for (const auto* c : cs) s += (s.empty() ? "" : ",") + c->gameObject->name;
  return s;
}

// ------------------------------------------------------------------ circle casts

struct ExpectedHit {
  const char* name;
  // How far the circle's centre travels until first touch, not the gap between centre and surface.
  float distance;
  Vector2 normal;
  // The contact point on the collider's surface. The circle's centre at that moment is checked
  // apart from it, as the centroid.
  Vector2 point;
};

struct CastCase {
  const char* what;
  Vector2 origin;
  float radius;
  // May have any length: the test normalises it itself, and distance counts in world units
  // whatever the length is.
  Vector2 direction;
  float distance;
  int mask;
  // In the order the cast must return them; an empty list means that nothing may be hit.
  std::vector<ExpectedHit> hits;
};

// One board with every feature in its own region, so each case reads like its own small scene.
class CircleCastTest : public ::testing::Test {
protected:
  void SetUp() override {
    AddBox(engine, "box", {0, 0}, {2, 2});          // faces at x, y = +-1
    AddCircle(engine, "disc", {20, 0}, 1);
    // In a row along y = 10: nearest first must not follow creation order.
    AddPolygon(engine, "hexFar", {8, 10}, RegularPolygon(6, 0.5f));  // a corner points at the cast
    AddCircle(engine, "discMid", {5, 10}, 0.5f);
    AddBox(engine, "boxNear", {2, 10}, {1, 1});
    // Layers at y = 20.
    Layers::Define(8, "Walls");
    // The layer belongs to the object and is set after the collider was added, so a query has to
    // go by the layer the object has now.
    AddBox(engine, "onWalls", {2, 20}, {1, 1})->layer = 8;
    AddBox(engine, "ignored", {4, 20}, {1, 1})->layer = Layers::IgnoreRaycast;
    AddBox(engine, "plain", {6, 20}, {1, 1});
    // Out of play at y = 30.
    AddBox(engine, "disabled", {2, 30}, {1, 1})->GetComponent<BoxCollider2D>()->SetEnabled(false);
    AddBox(engine, "inactive", {4, 30}, {1, 1})->SetActive(false);
    // The child stays active itself and is out of play only through its parent, a different case
    // from the two objects above.
    GameObject* parent = Place(engine, "offParent", {6, 30});
    GameObject* child = parent->CreateChild("underInactive");
    child->AddComponent<BoxCollider2D>(Vector2{1, 1});
    parent->SetActive(false);
    AddBox(engine, "live", {8, 30}, {1, 1});
    // Rotated and scaled polygons at y = 50 and 60.
    AddPolygon(engine, "diamond", {0, 50}, RegularPolygon(4, std::sqrt(0.5f), 45), 45, {2, 2});  // vertices at +-sqrt2
    // Scale acts before rotation: the unit square becomes 2 wide and 1 high, then the quarter turn
    // stands it upright. That is why a ray at y = 60.9 still meets it, at x = -0.5.
    AddPolygon(engine, "tall", {0, 60}, RegularPolygon(4, std::sqrt(0.5f), 45), 90, {2, 1});     // half size (0.5, 1)
  }

  Engine engine;
};

// Rules the table pins down: touching counts as a hit only when the circle moves inward or along
// the surface; a start that overlaps gives distance 0; and a cast of zero length or zero direction
// tests the start alone.
TEST_F(CircleCastTest, TableOfCases) {
  // The diamond is a square of half size 1 turned by 45 degrees, so its corners lie sqrt(2) from
  // its centre. At y = 50.5 its left face is at x = 0.5 - sqrt(2), and a ray from x = -3 meets it
  // after 3.5 - sqrt(2).
  const float s2 = std::sqrt(2.f);
  const int all = Layers::AllMask;
  const int def = Layers::DefaultRaycastMask;
  // Face hit: the centre starts at x = -3, the face is at -1 and the radius is 0.5, so it travels
  // 1.5. Corner hit: at y = 1.3 the centre is 0.3 above the corner, so it touches when it is
  // sqrt(0.25 - 0.09) = 0.4 to the left, at x = -1.4. That is a travel of 1.6, and the normal is
  // (-0.4, 0.3) / 0.5 = (-0.8, 0.6). The diagonal cast covers the 2 * sqrt(2) to the corner less
  // the radius.
  const std::vector<CastCase> cases = {
      {"face hit", {-3, 0}, 0.5f, {1, 0}, 4, def, {{"box", 1.5f, {-1, 0}, {-1, 0}}}},
      {"top face, unnormalised direction", {0.3f, 3}, 0.5f, {0, -7}, 4, def, {{"box", 1.5f, {0, 1}, {0.3f, 1}}}},
      {"corner: normal from corner to centre", {-3, 1.3f}, 0.5f, {1, 0}, 4, def,
       {{"box", 1.6f, {-0.8f, 0.6f}, {-1, 1}}}},
      {"diagonal into a corner", {-3, -3}, 0.5f, {1, 1}, 4, def,
       {{"box", 2 * s2 - 0.5f, {-1 / s2, -1 / s2}, {-1, -1}}}},
      {"start inside: distance 0, normal -direction", {0.8f, 0}, 0.5f, {1, 0}, 4, def, {{"box", 0, {-1, 0}, {1, 0}}}},
      {"start overlapping from outside", {1.3f, 0}, 0.5f, {0, 1}, 4, def, {{"box", 0, {0, -1}, {1, 0}}}},
      {"start touching, moving away", {1.5f, 0}, 0.5f, {1, 0}, 4, def, {}},
      {"start touching, moving in", {1.5f, 0}, 0.5f, {-1, 0}, 4, def, {{"box", 0, {1, 0}, {1, 0}}}},
      {"zero distance: only the start", {0.8f, 0}, 0.5f, {1, 0}, 0, def, {{"box", 0, {-1, 0}, {1, 0}}}},
      {"zero direction: only the start", {-1.2f, 0}, 0.5f, {0, 0}, 4, def, {{"box", 0, {-1, 0}, {-1, 0}}}},
      {"zero direction clear of everything", {-3, 0}, 0.5f, {0, 0}, 4, def, {}},
      {"grazing the top face", {-3, 1.5f}, 0.5f, {1, 0}, 6, def, {{"box", 2, {0, 1}, {-1, 1}}}},
      {"passing just above the top face", {-3, 1.501f}, 0.5f, {1, 0}, 6, def, {}},
      {"tangent to a circle", {17, 1.5f}, 0.5f, {1, 0}, 6, def, {{"disc", 3, {0, 1}, {20, 1}}}},
      {"just past a circle", {17, 1.51f}, 0.5f, {1, 0}, 6, def, {}},
      {"circle face on", {17, 0}, 0.5f, {1, 0}, 6, def, {{"disc", 1.5f, {-1, 0}, {19, 0}}}},
      {"too short to reach", {-3, 0}, 0.5f, {1, 0}, 1.49f, def, {}},
      {"miss", {-3, 5}, 0.5f, {1, 0}, 10, def, {}},
      {"nearest first among several", {0, 10}, 0.25f, {1, 0}, 10, def,
       {{"boxNear", 1.25f, {-1, 0}, {1.5f, 10}},
        {"discMid", 4.25f, {-1, 0}, {4.5f, 10}},
        {"hexFar", 7.25f, {-1, 0}, {7.5f, 10}}}},
      {"default mask skips Ignore Raycast", {0, 20}, 0.25f, {1, 0}, 10, def,
       {{"onWalls", 1.25f, {-1, 0}, {1.5f, 20}}, {"plain", 5.25f, {-1, 0}, {5.5f, 20}}}},
      {"a mask without Walls", {0, 20}, 0.25f, {1, 0}, 10, def & ~(1 << 8), {{"plain", 5.25f, {-1, 0}, {5.5f, 20}}}},
      {"every layer", {0, 20}, 0.25f, {1, 0}, 10, all,
       {{"onWalls", 1.25f, {-1, 0}, {1.5f, 20}},
        {"ignored", 3.25f, {-1, 0}, {3.5f, 20}},
        {"plain", 5.25f, {-1, 0}, {5.5f, 20}}}},
      {"disabled and inactive are not there", {0, 30}, 0.25f, {1, 0}, 10, all, {{"live", 7.25f, {-1, 0}, {7.5f, 30}}}},
      {"rotated, scaled polygon: corner", {-5, 50}, 0.25f, {1, 0}, 10, def,
       {{"diamond", 5 - s2 - 0.25f, {-1, 0}, {-s2, 50}}}},
      {"rotated, scaled polygon: slanted face", {-3, 50.5f}, 0, {1, 0}, 10, def,
       {{"diamond", 3.5f - s2, {-1 / s2, 1 / s2}, {0.5f - s2, 50.5f}}}},
      {"non-uniform scale under rotation", {-3, 60.9f}, 0, {1, 0}, 10, def, {{"tall", 2.5f, {-1, 0}, {-0.5f, 60.9f}}}},
  };
  for (const CastCase& c : cases) {
    SCOPED_TRACE(c.what);
    const auto hits = Physics2D::CircleCastAll(c.origin, c.radius, c.direction, c.distance, c.mask);
    std::string expectedNames;
    for (const auto& e : c.hits) expectedNames += (expectedNames.empty() ? "" : ",") + std::string(e.name);
    // Stops the test on a mismatch, because the loop below indexes the expected hits by position
    // and needs both lists to be equally long.
    ASSERT_EQ(Names(hits), expectedNames);
    for (size_t i = 0; i < hits.size(); ++i) {
      const RaycastHit2D& h = hits[i];
      const ExpectedHit& e = c.hits[i];
      SCOPED_TRACE(e.name);
      EXPECT_TRUE(h);
      EXPECT_NEAR(h.distance, e.distance, kTol);
      EXPECT_NEAR(h.normal.x, e.normal.x, kTol);
      EXPECT_NEAR(h.normal.y, e.normal.y, kTol);
      EXPECT_NEAR(h.normal.Magnitude(), 1, kTol);
      EXPECT_NEAR(h.point.x, e.point.x, kTol);
      EXPECT_NEAR(h.point.y, e.point.y, kTol);
      const Vector2 dir = c.direction.Normalized();
      // The centroid is the circle's centre at impact. For the cast down from (0.3, 3) with
      // direction (0, -7) it is (0.3, 1.5), 1.5 along the unit direction.
      EXPECT_NEAR(h.centroid.x, c.origin.x + dir.x * h.distance, kTol);
      EXPECT_NEAR(h.centroid.y, c.origin.y + dir.y * h.distance, kTol);
      // A cast of zero length has no fraction to compare with, as the division would be by zero.
      if (c.distance > 0) {
        EXPECT_NEAR(h.fraction, h.distance / c.distance, kTol);
      }
    }
  }
}

TEST_F(CircleCastTest, TriggersFollowTheServiceSwitch) {
  GameObject* zone = AddBox(engine, "zone", {0, 70}, {1, 1});
  zone->GetComponent<BoxCollider2D>()->isTrigger = true;
  EXPECT_EQ(Names(Physics2D::CircleCastAll({-3, 70}, 0.1f, {1, 0}, 5)), "zone");
  // The switch is a field of this engine's service, so it lasts until the fixture's engine goes
  // and does not reach other tests.
  engine.Service<Physics2D>().queriesHitTriggers = false;
  EXPECT_EQ(Names(Physics2D::CircleCastAll({-3, 70}, 0.1f, {1, 0}, 5)), "");
  EXPECT_EQ(Physics2D::OverlapPoint({0, 70}), nullptr);
  // The new box spans x from 0.4 to 1.4 and the zone ends at 0.5, so they overlap by 0.1.
  EXPECT_EQ(Names(Physics2D::GetContacts(*AddBox(engine, "touch", {0.9f, 70}, {1, 1})->GetComponent<BoxCollider2D>())),
            "zone")
      << "contacts include triggers whatever the query switch says";
}

TEST_F(CircleCastTest, FirstHitFormsAgreeWithTheFullList) {
  RaycastHit2D first = Physics2D::CircleCast({0, 10}, 0.25f, {1, 0}, 10);
  ASSERT_TRUE(first);
  EXPECT_EQ(first.collider->gameObject->name, "boxNear");
  // Starts with five empty entries to show that the call replaces the contents instead of
  // appending. The second call finds nothing and must leave the vector empty.
  std::vector<RaycastHit2D> reused(5);
  EXPECT_EQ(Physics2D::CircleCastAll({0, 10}, 0.25f, {1, 0}, 10, reused), 3);
  EXPECT_EQ(Names(reused), "boxNear,discMid,hexFar");
  EXPECT_EQ(Physics2D::CircleCastAll({-3, 5}, 0.5f, {1, 0}, 10, reused), 0);
  EXPECT_TRUE(reused.empty());
  EXPECT_FALSE(Physics2D::CircleCast({-3, 5}, 0.5f, {1, 0}, 10));
}

// ------------------------------------------------------------------ rays and lines

TEST(Physics2DLineTest, LinecastAndRaycastReportTheFirstHit) {
  Engine engine;
  AddBox(engine, "box", {0, 0}, {2, 2});
  AddBox(engine, "behind", {4, 0}, {1, 1});
  AddPolygon(engine, "hex", {0, 5}, RegularPolygon(6, 0.2f));

  RaycastHit2D hit = Physics2D::Linecast({-3, 0}, {6, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->gameObject->name, "box");
  // The line is 9 long and the box's left face lies 2 along it.
  EXPECT_NEAR(hit.fraction, 2.f / 9.f, kTol);
  EXPECT_NEAR(hit.distance, 2, kTol);
  EXPECT_NEAR(hit.normal.x, -1, kTol);
  EXPECT_EQ(Names(Physics2D::LinecastAll({-3, 0}, {6, 0})), "box,behind");

  // A line that starts inside reports that collider at fraction 0, normal against the direction:
  // the neighbour search of the board casts from inside cells and relies on it.
  hit = Physics2D::Linecast({0.5f, 0}, {6, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->gameObject->name, "box");
  EXPECT_EQ(hit.fraction, 0);
  EXPECT_NEAR(hit.normal.x, -1, kTol);
  hit = Physics2D::Linecast({0.02f, 5}, {0.045f, 5});  // short cast wholly inside a hexagon
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->gameObject->name, "hex");
  EXPECT_TRUE(Physics2D::Linecast({0.5f, 0.5f}, {0.5f, 0.5f})) << "a zero-length line inside is a point test";
  EXPECT_FALSE(Physics2D::Linecast({-3, 3}, {6, 3}));

  hit = Physics2D::Raycast({-1000, 0}, {1, 0});  // infinite by default
  ASSERT_TRUE(hit);
  // A wider tolerance than usual, since neighbouring floats near 1000 are already about 0.00006
  // apart.
  EXPECT_NEAR(hit.distance, 999, 1e-2);
  EXPECT_EQ(hit.fraction, 0) << "no fraction of an infinite ray";
  // The order follows the ray: coming from the right it meets the box at x = 4 first, though that
  // one was created second.
  EXPECT_EQ(Names(Physics2D::RaycastAll({10, 0}, {-1, 0})), "behind,box");
  EXPECT_FALSE(Physics2D::Raycast({-1000, 0}, {-1, 0}));
  EXPECT_FALSE(Physics2D::Raycast({-3, 0}, {1, 0}, -1)) << "negative distance: start only, and the start is clear";
  // A distance that is not a number must not turn into a hit either.
  EXPECT_FALSE(Physics2D::Raycast({-3, 0}, {1, 0}, std::nanf("")));
}

// ------------------------------------------------------------------ overlaps and contacts

TEST(Physics2DOverlapTest, CircleBoxAndPointQueries) {
  Engine engine;
  AddBox(engine, "b", {0, 0}, {2, 2});
  AddCircle(engine, "a", {3, 0}, 0.5f);  // joined after b: results follow joining, not position
  AddPolygon(engine, "hex", {0, 3}, RegularPolygon(6, 0.5f));
  GameObject* hidden = AddCircle(engine, "hidden", {-3, 0}, 0.5f);
  hidden->layer = Layers::IgnoreRaycast;

  // The circle spans x from 0.5 to 2.5: it overlaps b, which ends at 1, and just touches a, which
  // begins at 2.5. With radius 0.5 it spans 1 to 2, touching b and missing a by 0.5.
  EXPECT_EQ(Names(Physics2D::OverlapCircleAll({1.5f, 0}, 1)), "b,a");
  EXPECT_EQ(Names(Physics2D::OverlapCircleAll({1.5f, 0}, 0.5f)), "b") << "touching counts, a gap does not";
  EXPECT_EQ(Names(Physics2D::OverlapCircleAll({1.5f, 0}, 0.49f)), "");
  // This circle spans x from -2.55 to -0.95 and reaches both b and the hidden circle, whose edge
  // is at -2.5. The default mask drops the hidden one, the full mask on the next line brings it
  // back.
  EXPECT_EQ(Names(Physics2D::OverlapCircleAll({-1.75f, 0}, 0.8f)), "b");
  EXPECT_EQ(Names(Physics2D::OverlapCircleAll({-1.75f, 0}, 0.8f, Layers::AllMask)), "b,hidden");
  EXPECT_EQ(Physics2D::OverlapCircle({1.5f, 0}, 1)->gameObject->name, "b");

  // A unit box rotated 45 degrees reaches sqrt(0.5) along the axes.
  EXPECT_EQ(Names(Physics2D::OverlapBoxAll({1.7f, 0}, {1, 1}, 45)), "b");
  // Unrotated, the box begins at 1.8 - 0.5 = 1.3 and misses b. The rotated one above begins at
  // about 1.7 - 0.707 = 0.993, just inside b's edge at 1.
  EXPECT_EQ(Names(Physics2D::OverlapBoxAll({1.8f, 0}, {1, 1}, 0)), "");
  EXPECT_EQ(Names(Physics2D::OverlapBoxAll({1.5f, 1.5f}, {8, 3.5f}, 0)), "b,a,hex");
  EXPECT_EQ(Names(Physics2D::OverlapBoxAll({0, 1}, {0, 0}, 0)), "b") << "a zero box is a point on b's edge";
  EXPECT_EQ(Physics2D::OverlapBox({10, 10}, {1, 1}, 0), nullptr);

  EXPECT_EQ(Physics2D::OverlapPoint({0.99f, 0.99f})->gameObject->name, "b");
  EXPECT_EQ(Physics2D::OverlapPoint({1.01f, 1.01f}), nullptr);
  // The hexagon has a flat side below, at 3 - 0.5 * cos(30 degrees), about 2.567, so y = 2.6 is
  // just inside.
  EXPECT_EQ(Names(Physics2D::OverlapPointAll({0, 2.6f})), "hex");
  // Asking the collider itself involves no layer mask, so the object on the Ignore Raycast layer
  // answers as well.
  EXPECT_TRUE(hidden->GetComponent<CircleCollider2D>()->OverlapPoint({-3.4f, 0}));
  const Rect bounds = engine.ActiveScene().FindObjectByName("a")->GetComponent<CircleCollider2D>()->Bounds();
  // The rectangle's x is its left edge: centre 3 less radius 0.5.
  EXPECT_NEAR(bounds.x, 2.5f, kTol);
  EXPECT_NEAR(bounds.width, 1, kTol);
}

TEST(Physics2DOverlapTest, ContactsAndColliderOverlapFollowShapeChanges) {
  Engine engine;
  GameObject* zone = AddBox(engine, "zone", {0, 0}, {1, 1});
  auto* zoneBox = zone->GetComponent<BoxCollider2D>();
  zone->AddComponent<CircleCollider2D>(5.f);  // the zone's own second collider is never its contact
  AddBox(engine, "touching", {1, 0}, {1, 1});
  AddBox(engine, "above", {0, 3}, {1, 1})->layer = Layers::IgnoreRaycast;
  GameObject* off = AddBox(engine, "off", {0, -3}, {1, 1});
  off->SetActive(false);

  // The two boxes share only the edge at x = 0.5, which is enough for a contact.
  EXPECT_EQ(Names(Physics2D::GetContacts(*zoneBox)), "touching");
  // Growing the box through its setter is seen by the next query.
  zoneBox->SetSize({1, 8});
  // The grown box spans y from -4 to 4 and reaches the box above. This query also lists a collider
  // of the zone's own object, where GetContacts lists none.
  EXPECT_EQ(Names(Physics2D::OverlapCollider(*zoneBox)), "zone,touching,above") << "every layer by default";
  EXPECT_EQ(Names(Physics2D::OverlapCollider(*zoneBox, Layers::DefaultRaycastMask)), "zone,touching");
  off->SetActive(true);
  // Contacts take no mask, so the box on the Ignore Raycast layer is included. The box just
  // activated joined last and so comes last.
  EXPECT_EQ(Names(Physics2D::GetContacts(*zoneBox)), "touching,above,off");
  zoneBox->SetSize({1, 1});
  // The offset moves the shape without moving the object: the box now spans x from -5.5 to -4.5,
  // clear of all the others.
  zoneBox->SetOffset({-5, 0});
  EXPECT_EQ(Names(Physics2D::GetContacts(*zoneBox)), "");
  zoneBox->SetEnabled(false);
  EXPECT_TRUE(Physics2D::GetContacts(*zoneBox).empty()) << "a disabled collider has no contacts";
  EXPECT_TRUE(Physics2D::OverlapCollider(*zoneBox).empty());
  // A disabled collider has empty bounds instead of those it had before.
  EXPECT_EQ(zoneBox->Bounds().width, 0);
}

// Journals every contact call it hears about; `react` may act inside the callback.
class ContactProbe : public Component {
public:
  ContactProbe(std::vector<std::string>* j, std::string t) : journal(j), tag(std::move(t)) {}
  // Borrowed from the test and written to on each contact call, so it has to outlive the probe.
  std::vector<std::string>* journal;
  std::string tag;
  std::function<void(const std::string& what, Collider2D& other)> react;

  void OnCollisionEnter2D(Collider2D& o) override { Note("CollisionEnter", o); }
  void OnCollisionStay2D(Collider2D& o) override { Note("CollisionStay", o); }
  void OnCollisionExit2D(Collider2D& o) override { Note("CollisionExit", o); }
  void OnTriggerEnter2D(Collider2D& o) override { Note("TriggerEnter", o); }
  void OnTriggerStay2D(Collider2D& o) override { Note("TriggerStay", o); }
  void OnTriggerExit2D(Collider2D& o) override { Note("TriggerExit", o); }

private:
  void Note(const std::string& what, Collider2D& other) {
    // The entry is written before react runs, so a call whose reaction destroys or switches off an
    // object is still in the journal. An entry reads "zone.TriggerEnter:mover": the hearer, the
    // call, the other object.
    journal->push_back(tag + "." + what + ":" + other.gameObject->name);
    if (react) react(what, other);
  }
};

class Physics2DContactTest : public ::testing::Test {
protected:
  // One fixed step per frame, and the journal of that frame.
  std::vector<std::string> StepOnce() {
    // Cleared first, so the result holds the calls of this one frame; it is returned as a copy
    // that the next step cannot change.
    journal.clear();
    engine.Frame(0.02);
    return journal;
  }
  using Calls = std::vector<std::string>;
  // Must stay declared before the engine. Members are destroyed in reverse order, so the engine
  // and its probes go while the journal still exists.
  std::vector<std::string> journal;  // outlives the engine's teardown calls
  Engine engine;
};

TEST_F(Physics2DContactTest, EnterStayExitAcrossFixedSteps) {
  GameObject* zone = AddBox(engine, "zone", {0, 0}, {1, 1});
  zone->GetComponent<BoxCollider2D>()->isTrigger = true;
  zone->AddComponent<ContactProbe>(&journal, "zone");
  GameObject* mover = AddCircle(engine, "mover", {5, 0}, 0.25f);
  mover->AddComponent<ContactProbe>(&journal, "mover");
  GameObject* quiet = AddBox(engine, "quiet", {5, 0.2f}, {1, 1});  // overlaps mover, neither asks
  quiet->AddComponent<ContactProbe>(&journal, "quiet");

  EXPECT_EQ(StepOnce(), Calls{});
  // The circle now begins at x = 0.45, inside the zone, which ends at 0.5. The zone joined first,
  // so its side hears first, here and in the steps below.
  mover->transform.SetPosition({0.7f, 0});
  EXPECT_EQ(StepOnce(), (Calls{"zone.TriggerEnter:mover", "mover.TriggerEnter:zone"}));
  EXPECT_EQ(StepOnce(), (Calls{"zone.TriggerStay:mover", "mover.TriggerStay:zone"}));
  mover->transform.SetPosition({0.75f, 0});  // exactly touching still counts
  EXPECT_EQ(StepOnce(), (Calls{"zone.TriggerStay:mover", "mover.TriggerStay:zone"}));
  mover->transform.SetPosition({2, 0});
  EXPECT_EQ(StepOnce(), (Calls{"zone.TriggerExit:mover", "mover.TriggerExit:zone"}));
  EXPECT_EQ(StepOnce(), Calls{});

  // A solid collider that asks for contacts gets the collision calls.
  mover->GetComponent<CircleCollider2D>()->reportContacts = true;
  // Back over the quiet box. A single collider of the pair asking for contacts is enough for both
  // objects to be called.
  mover->transform.SetPosition({5, 0});
  EXPECT_EQ(StepOnce(), (Calls{"mover.CollisionEnter:quiet", "quiet.CollisionEnter:mover"}));
  // Disabling a collider ends its pairs; both sides hear the Exit in the next step.
  mover->GetComponent<CircleCollider2D>()->SetEnabled(false);
  EXPECT_EQ(StepOnce(), (Calls{"mover.CollisionExit:quiet", "quiet.CollisionExit:mover"}));
  EXPECT_EQ(StepOnce(), Calls{});
  // Disabled components still hear contacts (a behaviour may enable itself in response).
  mover->GetComponent<ContactProbe>()->SetEnabled(false);
  mover->GetComponent<CircleCollider2D>()->SetEnabled(true);
  EXPECT_EQ(StepOnce(), (Calls{"quiet.CollisionEnter:mover", "mover.CollisionEnter:quiet"}))
      << "re-enabled, the mover joined after quiet, so quiet's object comes first";
  // One fixed step for each of the ten StepOnce calls above; a frame that ran none or two would
  // also blur the Enter, Stay and Exit sequence.
  EXPECT_EQ(engine.time.fixedStepCount, 10u);
}

TEST_F(Physics2DContactTest, DestroyingAndDeactivatingInsideCallbacks) {
  GameObject* zone = AddBox(engine, "zone", {0, 0}, {4, 1});
  zone->GetComponent<BoxCollider2D>()->isTrigger = true;
  auto* zoneProbe = zone->AddComponent<ContactProbe>(&journal, "zone");
  GameObject* doomed = AddCircle(engine, "doomed", {-1, 0}, 0.25f);
  doomed->AddComponent<ContactProbe>(&journal, "doomed");
  GameObject* other = AddCircle(engine, "other", {1, 0}, 0.25f);
  other->AddComponent<ContactProbe>(&journal, "other");
  // Turns false once the object is gone, which makes it possible to ask without touching a
  // dangling pointer.
  Ref<GameObject> doomedRef(doomed);

  // The zone destroys the first object it meets: that object hears nothing more, the step goes on.
  zoneProbe->react = [&](const std::string& what, Collider2D& o) {
    // Destroy only marks the object here, as it goes at the end of the frame, so the service still
    // holds a live collider during this step. It must nevertheless skip the doomed object's own
    // Enter call.
    if (what == "TriggerEnter" && o.gameObject->name == "doomed") engine.Destroy(o.gameObject);
  };
  EXPECT_EQ(StepOnce(), (Calls{"zone.TriggerEnter:doomed", "zone.TriggerEnter:other", "other.TriggerEnter:zone"}));
  EXPECT_FALSE(doomedRef) << "destroyed at the end of that frame";
  EXPECT_EQ(StepOnce(), (Calls{"zone.TriggerStay:other", "other.TriggerStay:zone"}))
      << "no Exit for a destroyed collider: there is nothing to pass";

  // A zone that switches itself off during Stay: no more calls that step, an Exit for both next step.
  zoneProbe->react = [&](const std::string& what, Collider2D&) {
    if (what == "TriggerStay") zone->SetActive(false);
  };
  // The other circle's matching Stay is missing because the zone went inactive between the two
  // calls of the pair.
  EXPECT_EQ(StepOnce(), (Calls{"zone.TriggerStay:other"}));
  EXPECT_EQ(StepOnce(), (Calls{"zone.TriggerExit:other", "other.TriggerExit:zone"}));
  EXPECT_EQ(StepOnce(), Calls{});

  // An object destroying itself (after adding a component) in its own callback. The zone joined
  // again, after `other`, so `other` hears first, and the zone then hears nothing of a destroyed one.
  zoneProbe->react = nullptr;
  zone->SetActive(true);
  auto* otherProbe = other->GetComponent<ContactProbe>();
  otherProbe->react = [&](const std::string&, Collider2D&) {
    // Adds to the component list while a component of that same object is being called. The new
    // probe must not disturb the delivery and hears nothing of this contact.
    other->AddComponent<ContactProbe>(&journal, "late");
    engine.Destroy(other);
  };
  EXPECT_EQ(StepOnce(), (Calls{"other.TriggerEnter:zone"}));
  EXPECT_EQ(StepOnce(), Calls{});
  // After removals in the middle of callbacks, the service's own consistency check must still
  // hold.
  EXPECT_TRUE(engine.Service<Physics2D>().Validate());
}

// ------------------------------------------------------------------ the broad phase keeps up

TEST(Physics2DGridTest, MovedCollidersAreFoundAtTheirNewPlaceAndStaticOnesAreLeftAlone) {
  Engine engine;
  std::vector<GameObject*> cells;
  for (int i = 0; i < 40; ++i) {
    // Ten columns and four rows, 0.4 apart. The hexagons are at most 0.36 wide, so neighbours
    // never touch and a point finds one at most; c1 is at (0.4, 0).
    cells.push_back(AddPolygon(engine, "c" + std::to_string(i), {0.4f * static_cast<float>(i % 10), 0.4f * static_cast<float>(i / 10)},
                               RegularPolygon(6, 0.18f)));
  }
  // Far from the board: it must neither be lost nor make the board's cells coarse.
  AddCircle(engine, "faraway", {5000, -5000}, 0.2f);
  GameObject* parent = Place(engine, "parent", {10, 10});
  GameObject* wall = parent->CreateChild("wall");
  wall->AddComponent<BoxCollider2D>(Vector2{0.2f, 2});
  Physics2D& physics = engine.Service<Physics2D>();

  EXPECT_EQ(Names(Physics2D::OverlapPointAll({0.4f, 0})), "c1");
  // Read after a first query, so that shapes built on first use are already counted and the casts
  // below can be held to adding none.
  const auto refreshed = physics.ShapeRefreshCount();
  for (int i = 0; i < 20; ++i) Physics2D::CircleCastAll({-1, 0.4f * static_cast<float>(i % 4)}, 0.08f, {1, 0}, 6);
  EXPECT_EQ(physics.ShapeRefreshCount(), refreshed) << "queries alone never rebuild shapes";

  cells[1]->transform.SetPosition({20, 20});
  EXPECT_EQ(Physics2D::OverlapPoint({0.4f, 0}), nullptr);
  EXPECT_EQ(Names(Physics2D::OverlapPointAll({20, 20})), "c1") << "found far outside the grid's first layout";
  // Two queries ran since the move, yet the count rose by one: the first refreshed the shape and
  // the second reused it.
  EXPECT_EQ(physics.ShapeRefreshCount(), refreshed + 1) << "only the moved collider was rebuilt";

  // Moving the parent moves the child's collider; rotating it turns the wall.
  parent->transform.SetPosition({-10, 0});
  // The wall follows its parent to x = -10 and spans y from -1 to 1, so the ray at 0.9 crosses it.
  // After the quarter turn it spans x from -11 to -9 and only 0.1 up and down: that ray passes
  // above it and the upright one at x = -10.9 hits.
  EXPECT_EQ(Names(Physics2D::RaycastAll({-12, 0.9f}, {1, 0}, 5)), "wall");
  parent->transform.SetRotation(90);
  EXPECT_EQ(Names(Physics2D::RaycastAll({-12, 0.9f}, {1, 0}, 5)), "");
  EXPECT_EQ(Names(Physics2D::RaycastAll({-10.9f, -3}, {0, 1}, 5)), "wall");

  // Leaving and coming back puts a collider where its object is now.
  cells[2]->SetActive(false);
  // Moved while out of play, so no query sees it yet. Activation has to take the present
  // transform, not the place where the collider left.
  cells[2]->transform.SetPosition({-5, -5});
  EXPECT_EQ(Physics2D::OverlapPoint({-5, -5}), nullptr);
  cells[2]->SetActive(true);
  EXPECT_EQ(Names(Physics2D::OverlapPointAll({-5, -5})), "c2");
  cells[3]->GetComponent<PolygonCollider2D>()->SetPoints(RegularPolygon(3, 0.1f));
  // The point lies 0.15 right of c3's centre, inside the old hexagon with its corner at 0.18 and
  // outside the new triangle with its corner at 0.1.
  EXPECT_EQ(Physics2D::OverlapPoint({1.2f + 0.15f, 0}), nullptr) << "the smaller shape is used";
  EXPECT_EQ(Names(Physics2D::OverlapCircleAll({5000, -5000}, 0.1f)), "faraway");
  EXPECT_EQ(Names(Physics2D::CircleCastAll({4990, -5000}, 0.1f, {1, 0}, 20)), "faraway");
  EXPECT_TRUE(physics.Validate());
  // Forty cells, the faraway circle and the wall. Moving, deactivating and reshaping must neither
  // lose nor double a collider.
  EXPECT_EQ(physics.ColliderCount(), 42);
}

// A collider's world shape, worked out independently of the service, and the distance to it.
struct WorldShape {
  bool circle = false;
  Vector2 centre;
  float radius = 0;
  std::vector<Vector2> points;  // counter-clockwise

  // Copies world positions at the time of the call, so the shape is stale once the object moves
  // and must be built again.
  explicit WorldShape(const Collider2D& c) {
    const Transform& t = c.gameObject->transform;
    if (const auto* disc = dynamic_cast<const CircleCollider2D*>(&c)) {
      const Vector3 s = t.LossyScale();
      circle = true;
      // A circle stays a circle under uneven scale and takes the larger factor: radius 0.4 under
      // scale (2, 0.5) becomes 0.8.
      radius = disc->Radius() * std::max(std::fabs(s.x), std::fabs(s.y));
      centre = t.TransformPoint(c.Offset()).XY();
      return;
    }
    // Casting to a reference throws std::bad_cast if the collider is neither a circle nor a
    // polygon, so an unsupported kind cannot pass unnoticed.
    for (Vector2 q : dynamic_cast<const PolygonCollider2D&>(c).Points()) points.push_back(t.TransformPoint(q + c.Offset()).XY());
    // For a polygon, centre and radius describe a bounding circle: the mean of the vertices and
    // the distance to the farthest one. RoughDistance relies on no vertex lying outside it.
    for (Vector2 q : points) centre += q / static_cast<float>(points.size());
    for (Vector2 q : points) radius = std::max(radius, Vector2::Distance(q, centre));
  }

  // Lower bound of the distance from the segment a-b to the shape, from its bounding circle.
  float RoughDistance(Vector2 a, Vector2 b) const {
    const Vector2 e = b - a;
    // Projects the centre onto the segment and clamps to its ends. A segment of zero length would
    // divide by zero, so it counts as its start point.
    const float u = e.SqrMagnitude() > 0 ? std::clamp(Vector2::Dot(centre - a, e) / e.SqrMagnitude(), 0.f, 1.f) : 0.f;
    return Vector2::Distance(centre, a + e * u) - radius;
  }

  // Signed distance, negative inside. For the unit square at the origin it is 1 at (1.5, 0) and
  // -0.5 at the centre. Polygons must be convex and counter-clockwise, with no repeated
  // neighbouring points, which would make Dot(e, e) zero.
  float DistanceTo(Vector2 p) const {
    if (circle) return Vector2::Distance(p, centre) - radius;
    bool inside = true;
    float best = 1e30f;
    for (size_t i = 0; i < points.size(); ++i) {
      const Vector2 a = points[i], e = points[(i + 1) % points.size()] - a;
      // Being to the right of any edge means outside, given the counter-clockwise order. The
      // distance to the outline is gathered in the same pass and gets its sign at the end.
      if (Vector2::Cross(e, p - a) < 0) inside = false;
      const float u = std::clamp(Vector2::Dot(p - a, e) / Vector2::Dot(e, e), 0.f, 1.f);
      best = std::min(best, Vector2::Distance(p, a + e * u));
    }
    return inside ? -best : best;
  }
};

// Brute force against the service on a seeded random scene that keeps changing: every collider the
// swept circle meets must be reported, nearest first, at the distance where it first touches.
TEST(Physics2DGridTest, RandomCastsAgreeWithBruteForce) {
  // Fixed, so a failure comes back on the next run of the same build, and the trace prints it. The
  // distribution's exact output depends on the standard library, so another platform may see
  // another scene.
  const unsigned seed = 20240611;
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  auto uni = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
  Engine engine;
  std::vector<GameObject*> objects;
  // Polygons of 3 to 12 sides: past 8 vertices a shape keeps its vertices out of line.
  for (int i = 0; i < 60; ++i) {
    const Vector2 pos{uni(-4, 4), uni(-4, 4)};
    // Every third object is a circle; the rest are polygons turned and stretched at random, with a
    // factor of their own for each axis.
    GameObject* o = i % 3 == 0 ? AddCircle(engine, "o" + std::to_string(i), pos, uni(0.05f, 0.4f))
                               : AddPolygon(engine, "o" + std::to_string(i), pos,
                                            RegularPolygon(3 + i % 10, uni(0.1f, 0.5f), uni(0, 90)), uni(0, 360),
                                            {uni(0.5f, 2), uni(0.5f, 2)});
    objects.push_back(o);
  }
  objects[7]->transform.SetLocalScale({12, 0.3f, 1});  // a long one, beyond the usual cell
  int checkedHits = 0;
  for (int round = 0; round < 6; ++round) {
    for (int k = 0; k < 8; ++k) {  // some move between rounds, a few far away
      GameObject* o = objects[rng() % objects.size()];
      const float reach = k < 2 ? 30.f : 4.f;  // enough far moves to force a grid rebuild
      o->transform.SetPosition({uni(-reach, reach), uni(-reach, reach)});
      o->transform.SetRotation(uni(0, 360));
    }
    // Built after this round's moves and before its casts, as the shapes do not follow their
    // objects.
    std::vector<WorldShape> shapes;
    for (GameObject* o : objects) shapes.emplace_back(*o->GetComponent<Collider2D>());
    for (int n = 0; n < 120; ++n) {
      const Vector2 origin{uni(-6, 6), uni(-6, 6)};
      const float a = uni(0, 2 * Mathf::PI);
      const Vector2 dir{std::cos(a), std::sin(a)};
      // Every fifth cast is a plain ray without radius and every seventh has no end, so casts 0,
      // 35, 70 and 105 are both.
      const float radius = n % 5 == 0 ? 0 : uni(0.02f, 0.3f);
      const float distance = n % 7 == 0 ? Physics2D::Infinity : uni(0.1f, 5);
      const auto hits = Physics2D::CircleCastAll(origin, radius, dir, distance);
      const float span = std::isfinite(distance) ? distance : 80.f;
      for (size_t i = 1; i < hits.size(); ++i) ASSERT_LE(hits[i - 1].distance, hits[i].distance);
      for (size_t oi = 0; oi < objects.size(); ++oi) {
        GameObject* o = objects[oi];
        const Collider2D& c = *o->GetComponent<Collider2D>();
        const WorldShape& shape = shapes[oi];
        // f(t) = distance from the path point to the shape minus the radius is convex in t.
        auto f = [&](float t) { return shape.DistanceTo(origin + dir * t) - radius; };
        // The bounding circle gives a lower bound, so a shape this far from the path cannot be
        // touched. The cheap test spares it the search below, but the service must still not
        // report it.
        if (shape.RoughDistance(origin, origin + dir * span) > radius + 0.01f) {
          EXPECT_TRUE(std::none_of(hits.begin(), hits.end(), [&](const RaycastHit2D& h) { return h.collider == &c; }))
              << o->name << " reported far from the path";
          continue;
        }
        float lo = 0, hi = span;
        // Ternary search for the path's closest approach. Convexity means the worse of the two
        // inner points can be cut off together with the third beyond it. Sixty rounds keep
        // (2/3)^60 of the span, which is less than float precision can tell apart.
        for (int it = 0; it < 60; ++it) {
          const float m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
          if (f(m1) < f(m2)) hi = m2; else lo = m1;
        }
        const float tMin = lo, fMin = f(tMin);
        const RaycastHit2D* mine = nullptr;
        for (const auto& h : hits) {
          if (h.collider == &c) mine = &h;
        }
        // Within a thousandth of touching, rounding decides, either at the closest approach or at
        // a start that barely overlaps. Such casts are left out instead of widening the tolerance
        // for all.
        if (std::fabs(fMin) < 1e-3f || (f(0) < 0 && f(0) > -1e-3f)) continue;  // grazing: either answer is fine
        SCOPED_TRACE(o->name + " round " + std::to_string(round) + " cast " + std::to_string(n));
        if (fMin > 0) {
          EXPECT_EQ(mine, nullptr) << "reported a collider the path never reaches";
          continue;
        }
        ASSERT_NE(mine, nullptr) << "missed a collider the path crosses";
        // Stays 0 when the circle already overlaps at the start, in line with the rule that such a
        // hit has distance 0.
        float first = 0;
        // The path starts clear and is inside at tMin, and convexity allows just one crossing in
        // between. The loop keeps f(a0) > 0 and f(b0) <= 0, so a0 ends at the last clear point
        // just before the touch.
        if (f(0) > 0) {  // bisect for the first touch on [0, tMin]
          float a0 = 0, b0 = tMin;
          for (int it = 0; it < 40; ++it) {
            const float m = (a0 + b0) / 2;
            if (f(m) > 0) a0 = m; else b0 = m;
          }
          first = a0;
        }
        EXPECT_NEAR(mine->distance, first, 2e-3f);
        EXPECT_NEAR(shape.DistanceTo(mine->point), 0, 2e-3f) << "the point lies on the surface";
        EXPECT_NEAR(mine->normal.Magnitude(), 1, 1e-4f);
        if (first > 0) {
          // The normal points from the surface to the circle's centre at impact.
          const Vector2 toCentre = (mine->centroid - mine->point).Normalized();
          // For a plain ray the centroid and the point coincide, and their difference has no
          // direction to compare.
          if (radius > 0) {
            EXPECT_NEAR(Vector2::Dot(toCentre, mine->normal), 1, 2e-3f);
          }
          EXPECT_LE(Vector2::Dot(mine->normal, dir), 1e-4f) << "the path moves into the surface";
        } else {
          // An overlapping start has no surface of first contact, so the normal is defined as the
          // reverse of the direction.
          EXPECT_NEAR(mine->normal.x, -dir.x, 1e-5f);
          EXPECT_NEAR(mine->normal.y, -dir.y, 1e-5f);
        }
        ++checkedHits;
      }
    }
    // Run after each round so that a broken broad phase is caught close to the moves that caused
    // it, before later rounds build on it.
    ASSERT_TRUE(engine.Service<Physics2D>().Validate());
  }
  EXPECT_GT(checkedHits, 300) << "the scene must actually be hit";
}

}  // namespace
}  // namespace inward
