/*
 * Assembles the shooting part of a scene from board and shooting content: the launcher, the ball
 * set and the two border blockers. One call creates four sibling objects under the given parent,
 * namely the launcher, its canvas controls, the balls and the borders, and returns pointers to the
 * three components that run them. Each part is built from the content alone and takes nothing from
 * the other two. World pieces are sized in world units, while the canvas controls have their world
 * sizes multiplied by a scale taken from the camera size.
 */
#include "app/scenes/ShootingBuilder.h"

#include <algorithm>

#include "app/scenes/ScenePieces.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "shooting/LinealCustomRigidBody.h"
#include "shooting/NewBulletsController.h"
#include "shooting/NewCenterThrow.h"
#include "shooting/NewestBorderSystem.h"

namespace inward {

using namespace scenes;

namespace {

// Serves both as the launcher canvas's reference height and as the numerator of CanvasPerWorld, so
// the two have to stay one value or the controls drift in scale from the world. With a cameraSize
// of 6 a world unit is 1920 / 12 = 160 canvas units.
constexpr float kCanvasHeight = 1920;

// Canvas units per world unit: the canvas follows the screen's height, as the camera does.
float CanvasPerWorld(const BoardContent& board) { return kCanvasHeight / (2 * board.cameraSize); }

// The inside of the outer walls (world): between the inner faces of the upright walls and of the
// lying ones. Empty without walls.
Rect InnerWalls(const BoardContent& board) {
  // The limits start far outside any board, so a side that no wall sets can still be recognised at
  // the end.
  float left = -1e9f, right = 1e9f, bottom = -1e9f, top = 1e9f;
  bool any = false;
  for (const BoardRect& w : board.outerWalls) {
    any = true;
    // A wall at least as tall as it is wide counts as upright, and the sign of its centre picks
    // the side. A wall centred at x = -3 and 0.4 wide puts the left limit at -2.8; with several on
    // one side the innermost face wins.
    if (w.size.y >= w.size.x) {
      if (w.center.x < 0) left = std::max(left, w.center.x + w.size.x / 2);
      else right = std::min(right, w.center.x - w.size.x / 2);
    } else {
      if (w.center.y < 0) bottom = std::max(bottom, w.center.y + w.size.y / 2);
      else top = std::min(top, w.center.y - w.size.y / 2);
    }
  }
  // All four sides are needed: one missing wall leaves its limit near 1e9 and gives the empty
  // rectangle, as do limits that cross.
  if (!any || left >= right || bottom >= top || left < -1e8f || right > 1e8f || bottom < -1e8f || top > 1e8f) return {};
  return {left, bottom, right - left, top - bottom};
}

NewCenterThrow* BuildLauncher(Scene& scene, GameObject* parent, const BoardContent& board, const ShootingContent& s) {
  GameObject* launcherObject = scene.CreateObject("Launcher", parent);
  auto* launcher = launcherObject->AddComponent<NewCenterThrow>();
  launcher->speedFor5 = s.speedFor5;
  launcher->disabledTransparency = s.disabledTransparency;
  launcher->fixBug = s.fixBug;

  // The aim guide under everything of the launcher: a faint line out to the walls.
  GameObject* guideAnchor = scene.CreateObject("AimGuide", launcherObject);
  GameObject* guide = scene.CreateObject("Guide", guideAnchor);
  // Twice cameraSize is the view's full height in world units, the same measure CanvasPerWorld
  // uses.
  const float reach = board.cameraSize * 2;
  // The sprite is placed by its middle, so half its length is added to make the near end sit at
  // arrowOffset. With a reach of 10 and an offset of 0.5 the middle is at 5.5 and the line runs
  // from 0.5 to 10.5, which matches guideStart and guideLength below.
  guide->transform.SetLocalPosition({0, reach / 2 + s.arrowOffset, 0});
  AddSprite(*guide, Sprite::Shape(SpriteShape::Square), {0.025f, reach}, {1, 1, 1, 0.07f}, warningOrder);
  launcher->anchor2 = &guideAnchor->transform;
  launcher->guide = &guide->transform;
  launcher->guideStart = s.arrowOffset;
  launcher->guideLength = reach;
  launcher->guideBounds = InnerWalls(board);

  // The arrow sits off its anchor, so turning the anchor swings the arrow around the launcher's
  // centre instead of spinning it in place.
  GameObject* arrowAnchor = scene.CreateObject("ArrowAnchor", launcherObject);
  GameObject* arrow = scene.CreateObject("Arrow", arrowAnchor);
  arrow->transform.SetLocalPosition({0, s.arrowOffset, 0});
  AddSprite(*arrow, Sprite::Shape(SpriteShape::Arrow), s.arrowSize, {0.5f, 0.5f, 0.5f, 0.425f}, warningOrder);
  launcher->arrowAnchor = &arrowAnchor->transform;

  // The first sprite and colour are read without a check, so the content must hold at least one of
  // each.
  GameObject* timer = scene.CreateObject("TimeIndicator", launcherObject);
  launcher->waiting = AddSprite(*timer, Sprite::FromTexture(s.timerSprites[0]), {s.timerSize, s.timerSize},
                                s.timerColors[0], warningOrder);
  for (const std::string& t : s.timerSprites) launcher->waitSprites.sprites.push_back(Sprite::FromTexture(t));
  launcher->waitColors = s.timerColors;

  AddSprite(*launcherObject, Sprite::Shape(SpriteShape::Circle), {2 * s.bodyRadius, 2 * s.bodyRadius}, s.bodyColor,
            warningOrder);

  // Automatic shooting: a ring and a label around the launcher while it is on.
  GameObject* autoObj = scene.CreateObject("Auto", launcherObject);
  AddSprite(*autoObj, Ring(0.12f), {s.autoRingSize, s.autoRingSize}, s.autoRingColor, warningOrder);
  WorldText* label = AddText(*autoObj, "AutoLabel", {s.autoLabelOffset.x, s.autoLabelOffset.y, 0}, s.autoLabelSize, hudOrder);
  label->text = "AUTO";
  label->color = s.autoRingColor;
  launcher->autoObj = autoObj;

  // The idle bar and the switch-off button live on a canvas that scales with the screen's height.
  GameObject* canvasObject = scene.CreateObject("LauncherControls", parent);
  auto* canvas = canvasObject->AddComponent<Canvas>();
  canvas->referenceResolution = {1080, kCanvasHeight};
  canvas->matchWidthOrHeight = 1;
  canvas->sortingOrder = 5;
  const float k = CanvasPerWorld(board);

  GameObject* bar = scene.CreateObject("IdleBar", canvasObject);
  bar->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, s.sliderSize * k, s.sliderOffset * k);
  auto* fill = bar->AddComponent<UiImage>();
  fill->type = ImageType::Filled;
  fill->fillMethod = FillMethod::Horizontal;
  fill->fillAmount = 0;
  fill->color = s.sliderColor;
  // The bar only displays, so presses pass through it.
  fill->raycastTarget = false;
  launcher->slider = fill;

  GameObject* off = scene.CreateObject("AutoOffButton", canvasObject);
  // Anchored to the lower right corner, so the offset is counted from there and not from the
  // centre as for the bar.
  off->AddComponent<RectTransform>()->Place({1, 0}, s.autoButtonSize * k, s.autoButtonOffset * k);
  auto* offImage = off->AddComponent<UiImage>();
  offImage->sprite = Sprite::Shape(SpriteShape::RoundedRectangle);
  offImage->color = {0.16f, 0.2f, 0.26f, 0.92f};
  auto* button = off->AddComponent<Button>();
  button->SetTargetGraphic(offImage);
  GameObject* offText = scene.CreateObject("Text", off);
  offText->AddComponent<RectTransform>()->Stretch();
  auto* text = offText->AddComponent<UiText>();
  text->text = "AUTO OFF";
  text->fontSize = s.autoButtonSize.y * k * 0.45f;
  text->color = s.autoRingColor;
  text->raycastTarget = false;
  launcher->autoDisable = button;
  // The button shows with automatic shooting and goes with it.
  off->SetActive(false);
  launcher->autoDisableObject = off;
  return launcher;
}

NewBulletsController* BuildBalls(Scene& scene, GameObject* parent, const BoardContent& board, const ShootingContent& s) {
  GameObject* ballsObject = scene.CreateObject("Balls", parent);
  auto* balls = ballsObject->AddComponent<NewBulletsController>();
  balls->generatingBallsAmmount = s.pool;
  balls->radial = s.radial;
  balls->spawnPosition = s.spawnPosition;
  balls->waitFrame = s.waitFrame;
  balls->ballSpeed = s.ballSpeed;
  balls->speedPlus = s.speedPlus;
  balls->randomColorsLow = s.randomColorsLow;
  balls->randomColorsHigh = s.randomColorsHigh;
  balls->spriteBall = Sprite::Shape(SpriteShape::Circle);
  const float size = s.ballSpriteSize;
  const int order = s.ballOrder;
  // Size and order are captured by value because the ball set keeps this function after BuildBalls
  // has returned.
  balls->ballSample = [size, order](GameObject& root) {
    root.name = "Ball";
    AddSprite(root, Sprite::Shape(SpriteShape::Circle), {size, size}, Color::White(), order);
    root.AddComponent<LinealCustomRigidBody>();
  };
  // The ball set's own walls: a frame just outside the outer walls. A ball never meets them while the
  // outer walls hold; if one ever got through, it bounces back in, and the contact is ignored until
  // its next free step so it cannot wedge there.
  if (!board.outerWalls.empty()) {
    // Both corners start at a wall's centre, a point already inside the box, so the loop only has
    // to widen it to the outer faces.
    Vector2 lo = board.outerWalls[0].center, hi = lo;
    for (const BoardRect& w : board.outerWalls) {
      lo = {std::min(lo.x, w.center.x - w.size.x / 2), std::min(lo.y, w.center.y - w.size.y / 2)};
      hi = {std::max(hi.x, w.center.x + w.size.x / 2), std::max(hi.y, w.center.y + w.size.y / 2)};
    }
    const Rect frame{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    const float t = s.ballWallThickness;
    const Vector2 c{frame.x + frame.width / 2, frame.y + frame.height / 2};
    // Offsets are relative to the frame's centre. For a frame 6 wide and 10 high centred on the
    // origin, with t = 1, the left wall is centred at -3.5 and its inner face is at -3. Its length
    // is 10 + 2 = 12, the extra thickness at each end closing the corners.
    const struct {
      Vector2 offset, size;
    } sides[] = {
        {{frame.x - t / 2 - c.x, 0}, {t, frame.height + 2 * t}},
        {{frame.x + frame.width + t / 2 - c.x, 0}, {t, frame.height + 2 * t}},
        {{0, frame.y - t / 2 - c.y}, {frame.width + 2 * t, t}},
        {{0, frame.y + frame.height + t / 2 - c.y}, {frame.width + 2 * t, t}},
    };
    // The collider offsets count from this object, so it has to stand at the frame's centre for
    // the walls to surround the board.
    ballsObject->transform.SetPosition({c.x, c.y, 0});
    for (const auto& side : sides) {
      auto* wall = ballsObject->AddComponent<BoxCollider2D>(side.size);
      wall->SetOffset(side.offset);
    }
  }
  return balls;
}

NewestBorderSystem* BuildBorders(Scene& scene, GameObject* parent, const BoardContent& board) {
  GameObject* bordersObject = scene.CreateObject("Borders", parent);
  auto* borders = bordersObject->AddComponent<NewestBorderSystem>();
  // The zones below read heights 0 to 2, so a shorter list is passed over and the component keeps
  // its own heights.
  if (board.bordersPositionsY.size() >= 3) borders->positionsY = board.bordersPositionsY;
  const std::vector<float>& y = borders->positionsY;
  for (int side = 0; side < 2; ++side) {
    const bool up = side == 1;
    GameObject* blocker = scene.CreateObject(up ? "BlockerUp" : "BlockerDown", bordersObject);
    AddSprite(*blocker, Sprite::Shape(SpriteShape::Square), board.blockerSize, {0.12f, 0.12f, 0.14f, 1}, wallOrder);
    blocker->AddComponent<BoxCollider2D>(board.blockerSize);
    (up ? borders->blockerUp : borders->blockerDown) = &blocker->transform;
    // Detection zones: the stretch a blocker's next stage would take, examined for bricks. Triggers
    // that casts skip, so a ball never meets them.
    for (int stage = 0; stage < 2; ++stage) {
      // Each zone spans two neighbouring heights. Heights 5, 4 and 3 give zones centred at 4.5 and
      // 3.5, each 1 high, and the lower side mirrors them at -4.5 and -3.5.
      const float from = y[static_cast<std::size_t>(stage)], to = y[static_cast<std::size_t>(stage) + 1];
      const float mid = (from + to) / 2, height = std::abs(from - to);
      GameObject* zone = scene.CreateObject((up ? "ZoneUp" : "ZoneDown") + std::to_string(stage), bordersObject);
      zone->layer = Layers::IgnoreRaycast;
      zone->transform.SetLocalPosition({0, up ? mid : -mid, 0});
      auto* coll = zone->AddComponent<BoxCollider2D>(Vector2{board.blockerSize.x, height});
      coll->isTrigger = true;
      (up ? borders->collidersUp : borders->collidersDown)[static_cast<std::size_t>(stage)] = coll;
    }
  }
  // Comes last, once both blockers and their zones are assigned; the blockers were created above
  // without a position.
  borders->ResetMovement();
  return borders;
}

}  // namespace

ShootingBuilder::Pieces ShootingBuilder::Build(Scene& scene, GameObject* parent, const BoardContent& board,
                                              const ShootingContent& shooting) {
  Pieces p;
  p.launcher = BuildLauncher(scene, parent, board, shooting);
  p.balls = BuildBalls(scene, parent, board, shooting);
  p.borders = BuildBorders(scene, parent, board);
  return p;
}

}  // namespace inward
