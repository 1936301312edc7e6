#pragma once
// GameSceneBuilder: assembles the play field of the game scene from the authored content: the scene
// reference table, then each piece from its own builder (BoardBuilder: background, board, walls,
// warning, generator; ShootingBuilder: launcher, balls, borders; HudBuilder: heads-up display and
// game-over panel), and wires the pieces to each other. Only src/app sees every subsystem, so this
// is the one place that knows them all.
//
//   BoardContent content = BoardContent::LoadShipped();
//   FieldScene field = GameSceneBuilder::Build(engine.ActiveScene(), content);
//   field.generator->RestartStoredBlocks();
//   field.generator->InputBlock();   // the first board is ready after the next frame
//
// The objects belong to the scene. Build fills the table's slots 2, 3, 5, 6, 7 and 9; the other slots
// belong to pieces not built here. Cells get their links from the content (the casts' raw entries,
// compacted); HexaGrid::SettingNeighbors redoes them with the engine's line casts.
#include "field/BoardContent.h"
#include "shooting/ShootingContent.h"

namespace inward {

class BricksGenerator;
class Corners;
class GameOverPanel;
class GameObject;
class HighScoresPanel;
class HexaGrid;
class NewBulletsController;
class NewCenterThrow;
class ChannelMixer;
class NewestBorderSystem;
class ParticlesPlayer;
class REF;
class Scene;

// The built field's components, for the caller to drive or inspect; valid while the scene holds them.
struct FieldScene {
  REF* reference = nullptr;
  HexaGrid* grid = nullptr;
  HexaGrid* background = nullptr;
  BricksGenerator* generator = nullptr;
  NewBulletsController* balls = nullptr;
  NewCenterThrow* launcher = nullptr;
  NewestBorderSystem* borders = nullptr;
  Corners* hud = nullptr;
  ParticlesPlayer* particles = nullptr;
  ChannelMixer* sounds = nullptr;
  GameOverPanel* gameOver = nullptr;
  GameObject* root = nullptr;
};

class ButtonInvoke;
class Camera;
class NewMainControl;
class NewMenuControl;
class NewModeComp;
class GooglePlayGamesInitialize;
class OptionsControl;
class PlaySession;
class CloudSaving;
class TessalyCloudSave;

// How the game scene starts (the controller's scene-set fields) and what watches it.
struct GameSceneOptions {
  bool startInMenu = true;
  bool ignoreSlowStart = false;
  bool currentMode = true;  // the mode of a game started at once (startInMenu false)
  bool addSession = true;   // a PlaySession watching the games (and playing them with autoplay)
};

// The whole game scene: the field, the menu, the controller and the session.
struct GameScene {
  FieldScene field;
  NewMainControl* controller = nullptr;
  NewModeComp* timePanel = nullptr;
  NewModeComp* hitsPanel = nullptr;
  NewMenuControl* menuControl = nullptr;  // slot 1
  OptionsControl* options = nullptr;
  GooglePlayGamesInitialize* signIn = nullptr;  // on the options' canvas
  HighScoresPanel* highScores = nullptr;  // the canvas, inactive until a scores button
  GameObject* menu = nullptr;
  ButtonInvoke* goBack = nullptr;
  Camera* camera = nullptr;
  PlaySession* session = nullptr;
  TessalyCloudSave* cloud = nullptr;  // the options' cloud button
  CloudSaving* cloudStore = nullptr;
};

class GameSceneBuilder {
public:
  // Scene 1: camera, field, heads-up display and panels, the menu and the game controller.
  static GameScene BuildGame(Scene& scene, const BoardContent& content, const ShootingContent& shooting,
                             const GameSceneOptions& options = {});
  // Builds into `scene`. Content that failed to load still builds what it holds (an empty board when
  // it holds no cells); callers check content.valid first. The content must outlive the field.
  // The shooting values default to the shipped ones (ShootingContent's defaults).
  static FieldScene Build(Scene& scene, const BoardContent& content, const ShootingContent& shooting = {});
  // A camera framing the board (for tools and pictures; the game scene brings its own).
  static GameObject* AddCamera(Scene& scene, const BoardContent& content);
};

}  // namespace inward
