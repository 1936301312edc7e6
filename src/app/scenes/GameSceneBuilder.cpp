#include "app/scenes/GameSceneBuilder.h"

#include "app/scenes/BoardBuilder.h"
#include "app/PlaySession.h"
#include "app/scenes/HudBuilder.h"
#include "app/scenes/BackgroundBuilder.h"
#include "app/scenes/ClearedBuilder.h"
#include "app/scenes/GameOverBuilder.h"
#include "app/scenes/HighScoresBuilder.h"
#include "menus/HighScoresPanel.h"
#include "menus/NewMenuControl.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiText.h"
#include "app/scenes/MenuBuilder.h"
#include "app/scenes/OptionsBuilder.h"
#include "menus/OptionsControl.h"
#include "online/CloudSaving.h"
#include "online/TessalyCloudSave.h"
#include "online/GooglePlayGamesInitialize.h"
#include "app/scenes/UiPieces.h"
#include "game/UiStyle.h"
#include "platform/ui/UiImage.h"
#include "app/scenes/PopUpBuilder.h"
#include "app/scenes/ShootingBuilder.h"
#include "field/BricksGenerator.h"
#include "field/GridObject.h"
#include "field/HexaGrid.h"
#include "flow/Corners.h"
#include "field/GameClearedScript.h"
#include "flow/GameOverPanel.h"
#include "flow/NewMainControl.h"
#include "menus/NewModeComp.h"
#include "toolkit/ButtonInvoke.h"
#include "game/REF.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "shooting/CameraShake.h"
#include "toolkit/ChannelMixer.h"
#include "toolkit/ChannelTable.h"
#include "shooting/NewBulletsController.h"
#include "shooting/ParticlesPlayer.h"
#include "shooting/NewCenterThrow.h"
#include "shooting/NewestBorderSystem.h"

namespace inward {

namespace {

// The platform sign-in on the options' canvas, which stays active (the routine starts with the
// scene and each opening of the panel starts another on it); its status text and two faint status
// images sit in the panel's top corner, where they show only while the panel is open.
GooglePlayGamesInitialize* BuildSignIn(Scene& scene, const OptionsBuilder::Pieces& options) {
  using namespace scenes;
  auto* signIn = options.canvas->AddComponent<GooglePlayGamesInitialize>();
  signIn->description = "Signs in at the scene's start and at every opening of the options";
  signIn->icons = {Sprite::Shape(SpriteShape::Circle), Sprite::Shape(SpriteShape::Ring)};
  GameObject* status = AddRect(scene, options.panel, "SignInStatus", {1, 1}, {140, 56}, {-ui::margin, -92});
  for (int i = 0; i < 2; ++i) {
    GameObject* o = AddRect(scene, status, i == 0 ? "Wifi" : "PlayStore", {1, 0.5f}, {48, 48}, {-76.f * i, 0});
    UiImage* image = AddFill(*o, {1, 1, 1, GooglePlayGamesInitialize::statusAlpha}, 0.3f);
    image->sprite = i == 0 ? signIn->icons[1] : Sprite::Shape(SpriteShape::RoundedRectangle);
    image->raycastTarget = false;
    signIn->wifiAndPlayStore[static_cast<std::size_t>(i)] = image;
  }
  signIn->readyText = AddLabel(scene, status, "Ready", {0, 0.5f}, {1, 56}, {-8, 0}, "", ui::small, ui::textDim,
                               TextAnchor::MiddleRight);
  return signIn;
}

}  // namespace

GameObject* GameSceneBuilder::AddCamera(Scene& scene, const BoardContent& content) {
  GameObject* o = scene.CreateObject("FieldCamera");
  o->tag = "MainCamera";
  o->transform.SetPosition({0, 0, -10});
  auto* cam = o->AddComponent<Camera>();
  o->AddComponent<CameraShake>();
  cam->orthographicSize = content.cameraSize;
  cam->backgroundColor = {0.035f, 0.038f, 0.05f, 1};
  return o;
}

FieldScene GameSceneBuilder::Build(Scene& scene, const BoardContent& content, const ShootingContent& shooting) {
  GridObject::EnsureLayers();
  FieldScene f;
  f.root = scene.CreateObject("Field");
  f.reference = f.root->AddComponent<REF>();

  // Creation order is hierarchy order (and so update and search order): keep it.
  f.background = BoardBuilder::BuildBackground(scene, f.root, content);
  f.grid = BoardBuilder::BuildBoard(scene, f.root, content);
  const BoardBuilder::Walls walls = BoardBuilder::BuildWalls(scene, f.root, content);

  const ShootingBuilder::Pieces shootingPieces = ShootingBuilder::Build(scene, f.root, content, shooting);
  f.launcher = shootingPieces.launcher;
  f.balls = shootingPieces.balls;
  f.borders = shootingPieces.borders;
  f.balls->reference = f.reference;
  f.launcher->reference = f.reference;

  const HudBuilder::Pieces hud = HudBuilder::Build(scene, f.root);
  f.hud = hud.hud;
  f.hud->reference = f.reference;

  // Effects over the board and the balls: the copies each effect keeps, by how often it plays at once.
  static const std::vector<ParticleEffect> effects = ParticlesPlayer::LoadGameEffects();
  f.particles = ParticlesPlayer::Build(scene, effects, {12, 1, 1, 1, 1, 24, 12, 3, 3}, f.root);

  static const ChannelTable channels = ChannelTable::LoadShipped();
  f.sounds = BuildChannelMixer(scene, channels);

  // After the mixer: the panel switches its count-up between the mixer's groups.
  const GameOverBuilder::Pieces over = GameOverBuilder::Build(scene, f.root);
  f.gameOver = over.panel;
  f.gameOver->reference = f.reference;
  f.reference->Set(REF::menuControl, GameOverBuilder::BuildMenuControl(scene, f.root));

  f.generator = BoardBuilder::BuildGenerator(scene, f.root, content, f.grid, walls);
  f.generator->reference = f.reference;

  // The drifting gradient under the background hexagons, a scene root of its own: the menu shows
  // over it too.
  static const BackgroundBuilder::Content backdrop = BackgroundBuilder::Content::LoadShipped();
  BackgroundBuilder::Build(scene, nullptr, content, backdrop);

  f.reference->Set(REF::corners, f.hud);
  f.reference->Set(REF::particlesPlayer, f.particles);
  f.reference->Set(REF::channelMixer, f.sounds);
  f.reference->Set(REF::bulletsController, f.balls);
  f.reference->Set(REF::centerThrow, f.launcher);
  f.reference->Set(REF::bricksGenerator, f.generator);
  f.reference->Set(REF::hexaGrid, f.grid);
  f.reference->Set(REF::borderSystem, f.borders);
  return f;
}

GameScene GameSceneBuilder::BuildGame(Scene& scene, const BoardContent& content, const ShootingContent& shooting,
                                     const GameSceneOptions& options) {
  GameScene g;
  GameObject* camObject = AddCamera(scene, content);
  g.camera = camObject->GetComponent<Camera>();
  g.field = Build(scene, content, shooting);
  const MenuBuilder::Pieces menu = MenuBuilder::Build(scene, nullptr);
  g.menu = menu.root;
  g.timePanel = menu.time;
  g.hitsPanel = menu.hits;

  // The level-cleared panel hides the heads-up display while it shows; the turn score (entry 3)
  // stays hidden after it, it shows again with the next turn's first brick.
  Corners& hud = *g.field.hud;
  static const std::vector<ClearedProperties> looks = ClearedBuilder::LoadShippedLooks();
  const ClearedBuilder::Pieces cleared = ClearedBuilder::Build(
      scene, g.field.root,
      {hud.score->gameObject, hud.showBlock->gameObject, hud.ballsText->gameObject, hud.inputScore->gameObject,
       hud.bricksText->gameObject, hud.pause->gameObject},
      looks);

  // The options open from the menu's corner button and hide the menu while open; the menu's swipe
  // and keys rest meanwhile, so nothing slides under the panel.
  const OptionsBuilder::Pieces panel =
      OptionsBuilder::Build(scene, nullptr, menu.optionsButton, menu.root, looks, g.field.sounds->defaultMixer);
  panel.options->reference = g.field.reference;
  NewMenuControl* menuControl = menu.control;
  if (menu.optionsButton) menu.optionsButton->onClick.AddListener([menuControl] { menuControl->SetEnabled(false); });
  if (panel.continueButton) panel.continueButton->onClick.AddListener([menuControl] { menuControl->SetEnabled(true); });
  g.field.reference->Set(REF::menuControl, menu.control);
  g.menuControl = menu.control;
  g.options = panel.options;
  g.signIn = BuildSignIn(scene, panel);

  // The high-score panel, opened by the mode panels' scores buttons (the controller binds them).
  const HighScoresBuilder::Pieces scores = HighScoresBuilder::Build(scene, nullptr);
  g.highScores = scores.panel;

  // The offer dialogs stay outside the field and the menu: nothing hides them.
  PopUpBuilder::Build(scene, nullptr);

  GameObject* control = scene.CreateObject("GameControl");
  g.goBack = control->AddComponent<ButtonInvoke>();
  g.controller = control->AddComponent<NewMainControl>();
  NewMainControl& c = *g.controller;
  c.startInMenu = options.startInMenu;
  c.ignoreSlowStart = options.ignoreSlowStart;
  c.currentMode = options.currentMode;
  c.modeTime = menu.time;
  c.modeHits = menu.hits;
  c.showMenu = {menu.root};
  c.showGame = {g.field.root};
  c.showGameOver = g.field.gameOver;
  c.showHighScores = scores.panel;
  scores.panel->controller = g.controller;
  c.references = g.field.reference;
  c.goBack = g.goBack;
  c.cam = g.camera;
  g.field.reference->Set(REF::mainControl, g.controller);
  // The options' cloud button finds the cloud save by its role; the game controller's object is
  // always active, so a save or load runs to its end whatever panel shows.
  g.cloudStore = control->AddComponent<CloudSaving>();
  g.cloud = control->AddComponent<TessalyCloudSave>();
  g.cloud->cloud = g.cloudStore;
  if (g.field.sounds && g.field.sounds->channels.size() > 3) g.goBack->menuSfx = g.field.sounds->channels[3];
  // The first active one takes the back key: the achievements list, the options, then the game's
  // pause (resume when paused).
  g.goBack->goBackButtons = {panel.achievementsClose, panel.continueButton, scores.exitButton, hud.unpause, hud.pause};
  g.goBack->invokeButtonsSfx1 = {menu.time->startButton, menu.hits->startButton, hud.pause, hud.unpause, hud.quit,
                                 menu.optionsButton, menu.previousButton, menu.nextButton, menu.helpButton,
                                 panel.continueButton, panel.achievementsClose,
                                 cleared.continueButton, menu.time->levelsButton, menu.hits->levelsButton,
                                 menu.time->scoresButton, menu.hits->scoresButton, scores.exitButton};
  // The options' own buttons click too (the volume button plays its sample besides).
  for (const Ref<Button>& b : panel.options->optionButtons) {
    if (b) g.goBack->invokeButtonsSfx1.push_back(b);
  }

  if (options.addSession) {
    g.session = control->AddComponent<PlaySession>();
    PlaySession& s = *g.session;
    s.controller = g.controller;
    s.generator = g.field.generator;
    s.gameOver = g.field.gameOver;
    s.launcher = g.field.launcher;
    s.balls = g.field.balls;
    s.grid = g.field.grid;
    s.timeStart = menu.time->startButton;
    s.hitsStart = menu.hits->startButton;
    s.cleared = cleared.panel;
    s.continueButton = cleared.continueButton;
    s.gameOverExit = g.field.gameOver->exitButton;
    s.highScoresExit = scores.exitButton;
  }
  return g;
}

}  // namespace inward
