/*
 * Checks what the renderer puts on screen, mostly by drawing a small scene to a Picture and
 * comparing single pixels at known world points. AddSprite and the fixture's scene set up the
 * input, ScreenOf turns world points into pixel positions, and PixelIs compares colours. Camera
 * mapping, font loading and UTF-8 decoding are checked by their returned values instead, and shape
 * meshes by summing triangle areas without drawing. Changes to a sprite or object take effect at
 * the next RenderPicture, with no engine step needed.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "platform/io/Debug.h"
#include "platform/render/Font.h"
#include "platform/render/RendererShapes.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/WorldText.h"
#include "platform/render/RenderTestSupport.h"

namespace inward {
namespace {

using test::PixelIs;
using test::RenderFixture;

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kWhite{1, 1, 1, 1};
// Also the background of these scenes, so a probe that must miss a shape expects this colour.
constexpr Color kBlack{0, 0, 0, 1};

// Puts a sprite on an object of its own and returns the renderer, so a test can change it between
// pictures. The size is in world units before the transform's scale; among equal orders, the
// sequence of calls decides what lies on top.
SpriteRenderer* AddSprite(Scene& scene, Sprite sprite, Vector2 at, Vector2 size, Color color, int order = 0) {
  GameObject* o = scene.CreateObject("Sprite");
  o->transform.SetPosition(at);
  auto* r = o->AddComponent<SpriteRenderer>();
  r->sprite = std::move(sprite);
  r->size = size;
  r->color = color;
  r->sortingOrder = order;
  return r;
}

// Angles run counter-clockwise from the x axis: Polar({1, 2}, 0.8, 90) is (1, 2.8), straight above
// the centre.
Vector2 Polar(Vector2 centre, float radius, float degrees) {
  return centre + Vector2{std::cos(degrees * Mathf::Deg2Rad), std::sin(degrees * Mathf::Deg2Rad)} * radius;
}

class RenderTest : public RenderFixture {};

TEST_F(RenderTest, HexagonAndCircleCoverExactlyTheirShapes) {
  SetUpScene(400, 600);  // 60 pixels per world unit
  const Vector2 hex{1, 2}, dot{-2, -1};
  AddSprite(engine.ActiveScene(), Sprite::Hexagon(true), hex, {2, 2}, kRed);   // circumradius 1, apothem 0.866
  AddSprite(engine.ActiveScene(), Sprite::Shape(SpriteShape::Circle), dot, {1, 1}, kWhite);  // radius 0.5
  AddSprite(engine.ActiveScene(), Sprite::Hexagon(false), {-2, 3}, {1, 1}, kGreen);          // pointy-top, R 0.5
  const Picture p = renderer->RenderPicture();
  // The probes below are placed for this picture size, so a wrong one ends the test here.
  ASSERT_EQ(p.width, 400);
  ASSERT_EQ(p.height, 600);

  struct Probe {
    const char* what;
    Vector2 world;
    Color expected;
  };
  // Probes sit just inside and just outside the edges. The flat hexagon reaches 1 to its side
  // corners but 0.866 to its top, so the same distance of 0.93 is red sideways and black upwards,
  // which also proves the orientation. The pointy one has its corner at 0.5 and its side at 0.433,
  // so 0.46 is inside upwards and outside sideways. The circle's box corner lies 0.45 * 1.414 =
  // 0.64 from the centre, beyond the radius of 0.5.
  const Probe probes[] = {
      {"hex centre", hex, kRed},
      {"hex near a side corner", Polar(hex, 0.93f, 0), kRed},
      {"hex near the left corner", Polar(hex, 0.93f, 180), kRed},
      {"hex just inside the flat top", Polar(hex, 0.8f, 90), kRed},
      {"hex above the flat top", Polar(hex, 0.93f, 90), kBlack},
      {"hex beyond the corner", Polar(hex, 1.08f, 0), kBlack},
      {"circle centre", dot, kWhite},
      {"circle inside its rim", Polar(dot, 0.45f, 30), kWhite},
      {"circle outside its rim", Polar(dot, 0.56f, 30), kBlack},
      {"circle's bounding-box corner", dot + Vector2{0.45f, 0.45f}, kBlack},
      {"pointy hex near its top corner", Vector2{-2, 3.46f}, kGreen},
      {"pointy hex beside its flat side", Vector2{-2 + 0.46f, 3}, kBlack},
      {"background", {0, -4}, kBlack},
  };
  for (const Probe& pr : probes) {
    SCOPED_TRACE(pr.what);
    EXPECT_TRUE(PixelIs(p, ScreenOf(pr.world), pr.expected));
  }
}

// Checks fixed points of the mapping first, then that going to the world and back returns the same
// screen point, for tall and wide pictures and a turned camera.
TEST_F(RenderTest, CameraMapsWorldAndScreenBothWays) {
  struct Case {
    int width, height;
    Vector2 position;
    float rotation, size;
  };
  const Case cases[] = {{540, 960, {0, 0}, 0, 5}, {400, 600, {3, -2}, 0, 6.37f}, {960, 540, {-1, 4}, 30, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    Engine e;
    // Set before the camera is asked anything, because its aspect follows the picture's size.
    Renderer::Current().SetOffscreenSize(c.width, c.height);
    GameObject* o = e.ActiveScene().CreateObject("cam");
    o->transform.SetPosition(c.position);
    o->transform.SetRotation(c.rotation);
    Camera* cam = o->AddComponent<Camera>();
    cam->orthographicSize = c.size;
    ASSERT_EQ(Camera::Main(), cam);
    EXPECT_FLOAT_EQ(cam->Aspect(), static_cast<float>(c.width) / c.height);

    const Vector3 centre = cam->WorldToScreenPoint(c.position);
    EXPECT_NEAR(centre.x, c.width / 2.f, 1e-3);
    EXPECT_NEAR(centre.y, c.height / 2.f, 1e-3);
    // Skipped for a turned camera, whose view corner no longer lies at this offset along the world
    // axes.
    if (c.rotation == 0) {
      // The top edge of the view is orthographicSize above the camera; the right edge aspect x that.
      const Vector3 top = cam->WorldToScreenPoint(c.position + Vector2{cam->Aspect() * c.size, c.size});
      // For 540 x 960 and size 5 the aspect is 0.5625, so the point 2.8125 right and 5 up must
      // land on (540, 960): screen y grows upwards here.
      EXPECT_NEAR(top.x, c.width, 1e-2);
      EXPECT_NEAR(top.y, c.height, 1e-2);
    }
    // Two opposite corners and one point off the centre lines; swapped axes or a wrong turn would
    // not come back to the same place.
    for (Vector2 s : {Vector2{0, 0}, Vector2{10.5f, 300}, Vector2{static_cast<float>(c.width), static_cast<float>(c.height)}}) {
      const Vector3 w = cam->ScreenToWorldPoint(Vector3{s.x, s.y, 0});
      const Vector3 back = cam->WorldToScreenPoint(w);
      EXPECT_NEAR(back.x, s.x, 1e-2);
      EXPECT_NEAR(back.y, s.y, 1e-2);
    }
  }
}

// Stacks three squares of the same size and takes the top one away step by step, so the centre
// pixel names whichever is left on top.
TEST_F(RenderTest, SortingOrderThenCreationOrderDecidesWhatIsOnTop) {
  SetUpScene(200, 200);
  Scene& s = engine.ActiveScene();
  SpriteRenderer* red = AddSprite(s, Sprite::Shape(SpriteShape::Square), {0, 0}, {4, 4}, kRed, 0);
  SpriteRenderer* green = AddSprite(s, Sprite::Shape(SpriteShape::Square), {0, 0}, {4, 4}, kGreen, 0);
  // Created last, so it would cover the others if creation order came before sortingOrder.
  AddSprite(s, Sprite::Shape(SpriteShape::Square), {0, 0}, {4, 4}, kBlue, -1);  // newest, but lower order
  const Vector2 centre = ScreenOf({0, 0});
  EXPECT_TRUE(PixelIs(renderer->RenderPicture(), centre, kGreen)) << "equal order: the later one on top";
  red->sortingOrder = 1;
  EXPECT_TRUE(PixelIs(renderer->RenderPicture(), centre, kRed));
  red->gameObject->SetActive(false);
  EXPECT_TRUE(PixelIs(renderer->RenderPicture(), centre, kGreen)) << "an inactive renderer is not drawn";
  green->SetEnabled(false);
  EXPECT_TRUE(PixelIs(renderer->RenderPicture(), centre, kBlue));
  engine.Destroy(green->gameObject);
  engine.Step();
  // Red comes back with the order 1 it was given above, so it has to cover blue at -1, the other
  // sprite still there.
  red->gameObject->SetActive(true);
  EXPECT_TRUE(PixelIs(renderer->RenderPicture(), centre, kRed));
}

TEST_F(RenderTest, TransformScaleRotationAndAlphaApply) {
  SetUpScene(300, 300);
  SpriteRenderer* bar = AddSprite(engine.ActiveScene(), Sprite::Shape(SpriteShape::Square), {0, 0}, {4, 0.5f}, kWhite);
  bar->transform->SetRotation(90);                 // now tall and thin
  // The scale works along the sprite's own axes, before the turn: 4 x 0.5 becomes 4 x 1, then
  // stands 1 wide and 4 tall. Scaling after the turn would leave it 0.5 wide, and the white probe
  // at x = 0.4 would fail.
  bar->transform->SetLocalScale({1, 2, 1});        // 4 long, 1 wide
  SpriteRenderer* glass = AddSprite(engine.ActiveScene(), Sprite::Shape(SpriteShape::Square), {2, 2}, {1, 1}, {1, 0, 0, 0.5f});
  const Picture p = renderer->RenderPicture();
  EXPECT_TRUE(PixelIs(p, ScreenOf({0, 1.8f}), kWhite));
  EXPECT_TRUE(PixelIs(p, ScreenOf({0.4f, 0}), kWhite));
  EXPECT_TRUE(PixelIs(p, ScreenOf({0.6f, 0}), kBlack));
  EXPECT_TRUE(PixelIs(p, ScreenOf({1.8f, 0}), kBlack));
  // 1 * 0.5 + 0 * 0.5 = 0.5 in red; the tolerance of 4 takes up rounding to whole colour levels.
  EXPECT_TRUE(PixelIs(p, ScreenOf({2, 2}), {0.5f, 0, 0, 1}, 4)) << "half-transparent red over black";
  (void)glass;
}

// Four differently coloured quadrants make a turned, flipped or wrongly cut image show at once.
TEST_F(RenderTest, TextureSpritesKeepTheirOrientationRegionAndFlip) {
  SetUpScene(200, 200);
  test::TempFolder folder("render");
  // Quadrants: red top-left, green top-right, blue bottom-left, white bottom-right. (16 texels a
  // side: SDL's software triangle sampler smears a 2 x 2 image into its first texel.)
  Picture img;
  const int n = 16;
  img.width = img.height = n;
  for (int y = 0; y < n; ++y) {
    // Pixels are stored row by row from the top, so y must be the outer loop and y < n / 2 is the
    // upper half.
    for (int x = 0; x < n; ++x) img.argb.push_back(y < n / 2 ? (x < n / 2 ? 0xFFFF0000u : 0xFF00FF00u) : (x < n / 2 ? 0xFF0000FFu : 0xFFFFFFFFu));
  }
  const std::string path = folder.path + "/quad.png";
  ASSERT_TRUE(img.SavePng(path));

  SpriteRenderer* whole = AddSprite(engine.ActiveScene(), Sprite::FromTexture(path), {-2, 2}, {2, 2}, kWhite);
  // Region in image pixels from the lower-left: the top-left quadrant, the red one.
  AddSprite(engine.ActiveScene(), Sprite::FromTexture(path, Rect{0, n / 2.f, n / 2.f, n / 2.f}), {2, 2}, {2, 2}, kWhite);
  SpriteRenderer* mirrored = AddSprite(engine.ActiveScene(), Sprite::FromTexture(path), {-2, -2}, {2, 2}, kWhite);
  mirrored->transform->SetLocalEulerAngles({0, 180, 0});  // a turn about y shows the back: left and right swap
  const Picture p = renderer->RenderPicture();
  EXPECT_TRUE(PixelIs(p, ScreenOf({-2.5f, 2.5f}), kRed));
  EXPECT_TRUE(PixelIs(p, ScreenOf({-1.5f, 2.5f}), kGreen));
  EXPECT_TRUE(PixelIs(p, ScreenOf({-2.5f, 1.5f}), kBlue));
  EXPECT_TRUE(PixelIs(p, ScreenOf({-1.5f, 1.5f}), kWhite));
  // The region is the 8 x 8 texels at (0, 8). Two opposite corners of the sprite are probed, and a
  // region read from the top instead would show blue.
  EXPECT_TRUE(PixelIs(p, ScreenOf({1.5f, 1.5f}), kRed)) << "a region fills the whole sprite";
  EXPECT_TRUE(PixelIs(p, ScreenOf({2.5f, 2.5f}), kRed));
  EXPECT_TRUE(PixelIs(p, ScreenOf({-2.5f, -1.5f}), kGreen)) << "flipped: green on the left";
  EXPECT_TRUE(PixelIs(p, ScreenOf({-1.5f, -1.5f}), kRed));

  whole->color = {1, 1, 1, 1};
  // Started before the sprite is swapped, so it catches the load failure whenever the image is
  // first asked for.
  LogCapture log;
  whole->sprite = Sprite::FromTexture(folder.path + "/missing.png");
  // Rendered twice: the second picture would log the failure again if the loader did not remember
  // it.
  renderer->RenderPicture();
  const Picture after = renderer->RenderPicture();
  EXPECT_EQ(log.Count("missing.png) COULD NOT BE LOADED"), 1) << "a missing image is reported once";
  EXPECT_TRUE(PixelIs(after, ScreenOf({-2.5f, 2.5f}), kBlack)) << "and draws nothing";
}

// Measures the box around the pixels that differ from the background and compares its centre and
// height with the text's place and font size.
TEST_F(RenderTest, WorldTextIsCentredOnItsObjectAndSizedInWorldUnits) {
  SetUpScene(400, 400);  // 40 pixels per unit
  GameObject* o = engine.ActiveScene().CreateObject("Number");
  o->transform.SetPosition({1, -1});
  auto* t = o->AddComponent<WorldText>();
  // Two digits without strokes below the line, so the centre of the ink can stand for the centre
  // of the text.
  t->text = "88";
  t->fontSize = 2;  // 80 pixels
  // At 40 pixels per unit the font size of 2 is 80 pixels, and digits of 0.73 em come to about 58.
  const Rect ink = test::InkBox(renderer->RenderPicture(), kBlack);
  const Vector2 c = ScreenOf({1, -1});
  EXPECT_NEAR(ink.x + ink.width / 2, c.x, 2.5);
  EXPECT_NEAR(ink.y + ink.height / 2, c.y, 2.5);
  // Digits stand about 0.73 em tall in this face.
  EXPECT_NEAR(ink.height, 0.73f * 80, 5);

  t->text.clear();
  EXPECT_EQ(test::InkBox(renderer->RenderPicture(), kBlack).width, 0) << "empty text draws nothing";
}

// Runs the engine without a window and counts the frames really drawn, then reads the written
// images back.
TEST_F(RenderTest, HeadlessFramesDrawOnlyWhenAScreenshotIsDue) {
  SetUpScene(120, 200);
  AddSprite(engine.ActiveScene(), Sprite::Shape(SpriteShape::Circle), {0, 0}, {3, 3}, kRed);
  test::TempFolder folder("shots");
  const std::string early = folder.path + "/early.png", later = folder.path + "/sub/later.png";
  // The later shot is scheduled first, so the outcome must follow the due times and not the order
  // of the calls. Its "sub" folder does not exist yet and has to be made when the image is
  // written.
  renderer->ScheduleScreenshot(later, 0.5);
  renderer->ScheduleScreenshot(early, 0.2);
  engine.RunFor(0.1);
  EXPECT_EQ(renderer->FramesDrawn(), 0u);
  // Brings the clock to about 0.6 seconds, past both due times of 0.2 and 0.5.
  engine.RunFor(0.5);
  EXPECT_EQ(renderer->FramesDrawn(), 2u) << "one frame for each screenshot, none in between";
  for (const auto& shot : renderer->Screenshots()) {
    SCOPED_TRACE(shot.path);
    EXPECT_TRUE(shot.written);
    // A shot belongs to the first frame at or after its time, so it may be late by less than one
    // frame of 1/60 s. The tiny allowance below covers rounding in the summed frame times.
    EXPECT_GE(shot.takenAtSeconds, shot.atSeconds - 1e-6);
    EXPECT_LT(shot.takenAtSeconds, shot.atSeconds + 1.0 / 60);
    SDL_Surface* s = IMG_Load(shot.path.c_str());
    // Stops before the surface is read, as IMG_Load returns null when the file is absent or not an
    // image.
    ASSERT_NE(s, nullptr) << IMG_GetError();
    EXPECT_EQ(s->w, 120);
    EXPECT_EQ(s->h, 200);
    SDL_FreeSurface(s);
  }
}

TEST(RenderFontTest, MissingFontIsLoggedAndTheBitmapFontStandsIn) {
  LogCapture log;
  Font font("/nonexistent/NoSuchFont.ttf");
  EXPECT_TRUE(font.IsFallback());
  EXPECT_TRUE(log.Contains("FONT (/nonexistent/NoSuchFont.ttf) COULD NOT BE LOADED"));
  // The test owns the returned surface and frees it once the pixels are counted.
  SDL_Surface* s = font.RenderText("12 AB", 20, false);
  ASSERT_NE(s, nullptr);
  int lit = 0;
  for (int y = 0; y < s->h; ++y) {
    // Rows are stepped by pitch, which is in bytes and may be larger than the width times four,
    // hence the detour over a byte pointer.
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
    // Shifting by 24 leaves the top byte, the alpha, so this counts pixels that are more than half
    // opaque.
    for (int x = 0; x < s->w; ++x) lit += (row[x] >> 24) > 128;
  }
  SDL_FreeSurface(s);
  EXPECT_GT(lit, 20) << "the stand-in still draws the characters";
  EXPECT_GT(font.Glyph('1', 20, false).advance, 0);

  Font real(Font::DefaultPath());
  EXPECT_FALSE(real.IsFallback()) << "the bundled font is missing from " << Font::DefaultPath();
}

// Bytes that do not form a character must become U+FFFD without swallowing valid ones after them.
// In E2 28 A1 the 28 cannot continue the sequence, so E2 gives U+FFFD, 28 is kept as "(", and the
// stray A1 gives another. The literal "\xFF" "b" is split because the b would otherwise be read as
// part of the hex number.
TEST(RenderFontTest, Utf8DecodingSurvivesBrokenBytes) {
  const struct {
    std::string text;
    std::u32string expected;
  } cases[] = {{"A\xC3\xA9", U"A\u00E9"}, {"\xE2\x82\xAC", U"\u20AC"}, {"\xC3", U"\uFFFD"}, {"\xFF" "b", U"\uFFFDb"},
               {"\xE2\x28\xA1", U"\uFFFD(\uFFFD"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::u32string got;
    // NextCodepoint moves i forward itself, so the loop has no step; it must advance on broken
    // bytes too, or the loop would not end.
    for (size_t i = 0; i < c.text.size();) got.push_back(Font::NextCodepoint(c.text, i));
    EXPECT_EQ(got, c.expected);
  }
}

// Adds up the triangles, three points each. Taking absolute values makes the winding irrelevant
// but also means overlapping triangles count twice, so a mesh that covers itself shows as too
// large. An empty list gives 0.
float Area(const std::vector<Vector2>& tris) {
  float a = 0;
  for (size_t i = 0; i + 2 < tris.size(); i += 3) a += 0.5f * std::fabs(Vector2::Cross(tris[i + 1] - tris[i], tris[i + 2] - tris[i]));
  return a;
}

// Compares mesh areas with the geometry of shapes in a box of side 1, where the outer radius is
// 0.5 and its square 0.25.
TEST(RenderShapesTest, MeshesAndClipsHaveTheRightArea) {
  const float pi = Mathf::PI;
  Sprite ring = Sprite::Shape(SpriteShape::Ring);
  ring.thickness = 0.5f;
  Sprite hexRing = Sprite::Shape(SpriteShape::HexagonRing);
  hexRing.thickness = 0.5f;
  Sprite star = Sprite::Shape(SpriteShape::Star);
  star.thickness = 0.5f;  // inner corners at half the radius
  Sprite pentagon = Sprite::Shape(SpriteShape::Polygon);
  Sprite tooFew = Sprite::Shape(SpriteShape::Polygon);
  tooFew.points = 2;  // a triangle at least
  struct Case {
    const char* what;
    Sprite sprite;
    float area;
  };
  // The ring's hole has half the radius, leaving 0.25 - 0.0625; the hexagon ring likewise keeps 1
  // - 0.25 = 0.75 of its area. The rounded rectangle loses (4 - pi) * r^2 with r = 0.2. The star
  // is ten triangles between radii 0.5 and 0.25 with 36 degrees between them: 10 * 0.5 * 0.125 *
  // sin 36, about 0.367.
  const Case shapes[] = {
      {"square", Sprite::Shape(SpriteShape::Square), 1},
      {"circle", Sprite::Shape(SpriteShape::Circle), pi * 0.25f},
      {"flat hexagon", Sprite::Hexagon(true), 1.5f * std::sqrt(3.f) * 0.25f},
      {"pointy hexagon", Sprite::Hexagon(false), 1.5f * std::sqrt(3.f) * 0.25f},
      {"ring", ring, pi * (0.25f - 0.0625f)},
      {"rounded rectangle", Sprite::Shape(SpriteShape::RoundedRectangle), 1 - (4 - pi) * 0.04f},
      {"arrow", Sprite::Shape(SpriteShape::Arrow), 0.5f * 0.45f + 0.3f * 0.55f},
      {"hexagon ring", hexRing, 0.75f * 1.5f * std::sqrt(3.f) * 0.25f},
      {"five-point star", star, 5 * 0.5f * 0.25f * std::sin(pi / 5)},
      {"pentagon", pentagon, 2.5f * 0.25f * std::sin(2 * pi / 5)},
      {"polygon of two corners", tooFew, 1.5f * 0.25f * std::sin(2 * pi / 3)},
      {"empty", Sprite{}, 0},
  };
  for (const Case& c : shapes) {
    SCOPED_TRACE(c.what);
    std::vector<Vector2> tris;
    // Areas stay within 1 although 200 x 200 is passed, so the points come back in the unit box
    // and not scaled to that size.
    RendererShapes::Build(c.sprite, {200, 200}, tris);
    // One percent leaves room for curves made of straight pieces. The inner maximum keeps the
    // tolerance above zero for the empty sprite.
    EXPECT_NEAR(Area(tris), c.area, 0.01f * std::max(c.area, 0.01f));
  }

  struct Clip {
    const char* what;
    std::function<void(std::vector<Vector2>&)> clip;
    float fraction;
  };
  // The square spans -0.5 to 0.5. ClipHalfPlane keeps points whose product with the direction is
  // at most the offset, so x <= -0.25 leaves a quarter. ClipWedge takes a start angle and a sweep
  // about the centre, negative for clockwise: 0 to 45 degrees leaves the triangle (0, 0), (0.5,
  // 0), (0.5, 0.5), which is 0.125.
  const Clip clips[] = {
      {"left quarter", [](auto& t) { RendererShapes::ClipHalfPlane(t, {1, 0}, -0.25f); }, 0.25f},
      {"nothing kept", [](auto& t) { RendererShapes::ClipHalfPlane(t, {0, 1}, -0.6f); }, 0},
      {"all kept", [](auto& t) { RendererShapes::ClipHalfPlane(t, {0, 1}, 0.6f); }, 1},
      {"wedge 90", [](auto& t) { RendererShapes::ClipWedge(t, -90, 90); }, 0.25f},
      {"wedge 270 clockwise", [](auto& t) { RendererShapes::ClipWedge(t, 90, -270); }, 0.75f},
      {"wedge 45 from a corner", [](auto& t) { RendererShapes::ClipWedge(t, 0, 45); }, 0.125f},
      {"wedge 0", [](auto& t) { RendererShapes::ClipWedge(t, 0, 0); }, 0},
      {"wedge 360", [](auto& t) { RendererShapes::ClipWedge(t, 30, 360); }, 1},
  };
  for (const Clip& c : clips) {
    SCOPED_TRACE(c.what);
    std::vector<Vector2> tris;
    // Built again for each clip, since clipping changes the list in place.
    RendererShapes::Build(Sprite::Shape(SpriteShape::Square), {100, 100}, tris);
    c.clip(tris);
    // The whole square has area 1, so the area left is the fraction itself. Its edges and the cuts
    // are straight, which allows a much tighter tolerance than for the curves above.
    EXPECT_NEAR(Area(tris), c.fraction, 1e-4f);
  }
}

}  // namespace
}  // namespace inward
