#pragma once
// Application: start-up and the frame loop of a program that shows the game.
//
//   LaunchOptions launch;                       // filled by the command line
//   Application app(launch);                    // data folder, log file, settings, engine
//   app.GetEngine().scenes.RegisterScene(0, "Loading", BuildLoading);
//   if (!app.Start(0)) return 1;                // window (unless headless), scene 0
//   return app.Run();                           // frames until quit / --seconds
//
// Windowed: real frame deltas, paced by vsync (or capped near 60 frames a second without it),
// SDL events as input, drawing every frame; F11 toggles full screen, and the window's place, size
// and full screen are remembered in the data folder for the next run. Headless: no window and no display needed, a fixed
// delta (1/60 s) as fast as the CPU allows, drawing only the frames a screenshot asks for.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io/CommandLine.h"
#include "platform/io/FolderLock.h"
#include "platform/core/Engine.h"

namespace inward {

struct ScreenshotRequest {
  std::string path;
  double seconds = 0;  // real (unscaled) time
};

struct LaunchOptions {
  bool headless = false;
  double seconds = -1;  // < 0: until the game quits (headless: or the last screenshot is taken)
  bool hasSeed = false;
  std::uint32_t seed = 0;  // without --seed a fresh one is drawn and logged, so a run can be replayed
  std::string dataDir;     // empty: the default data folder
  std::vector<ScreenshotRequest> screenshots;
  int width = 540, height = 960;  // window or off-screen picture, pixels
  bool sizeGiven = false;         // --size: the window takes it instead of the remembered size
  std::string title = "Inward";
};

// Replays: one place that sees every frame of Run. BeforeFrame gets the delta the frame would
// run with (headless: the fixed delta; windowed: the measured one) and returns the one it runs
// with (a replay's recorded delta); AfterFrame runs once the frame is done and returns false to
// end the run there.
class FrameObserver {
public:
  virtual ~FrameObserver() = default;
  virtual double BeforeFrame(double realDeltaSeconds) { return realDeltaSeconds; }
  virtual bool AfterFrame() { return true; }
};

class Application {
public:
  // The flags every program that shows the game takes: --headless, --seconds S, --seed N,
  // --data-dir DIR, --screenshot FILE@SECONDS (repeatable), --size WxH.
  static void AddStandardOptions(CommandLine& commandLine, LaunchOptions& options);
  // "shots/a.png@1.5" -> {"shots/a.png", 1.5}; the last '@' splits, the time must be >= 0.
  static bool ParseScreenshot(std::string_view text, ScreenshotRequest& out);
  // The application's version ("0.1.0"), as the build names it.
  static std::string Version();
  // Where a windowed run remembers its window's place and size: "window.json" in the data folder.
  static std::string WindowGeometryPath();
  // "540x960" (both 16..8192).
  static bool ParseSize(std::string_view text, int& width, int& height);

  // Sets the data folder (made when missing), takes its lock ("inward.lock", held until the
  // Application goes), opens "inward.log" in it, loads the settings and makes the engine. Never
  // fails; problems are logged, and a data folder that cannot be made or written, or that another
  // running game holds, makes Start fail (then nothing in the folder was read or written).
  explicit Application(LaunchOptions options);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  Engine& GetEngine() { return *engine; }
  // The data folder is ours to read and write (Start will refuse otherwise): only then may the
  // program touch the stores before Start.
  bool Usable() const { return dataFolderProblem.empty(); }
  const LaunchOptions& Options() const { return options; }
  std::uint32_t Seed() const { return seed; }

  // Makes the input, interface and renderer services, opens the window (not headless),
  // schedules the screenshots and loads `firstScene` when it is registered. False (logged) when
  // the window cannot be opened, or when the data folder cannot be used: then before anything
  // else, with the reason on stderr and (windowed) in a message box.
  bool Start(int firstScene = 0);
  // Runs frames until the game quits, --seconds pass or (headless, without --seconds) the last
  // screenshot is taken. 0, or 1 when a screenshot could not be written or was never reached.
  int Run();
  // Sees every frame of Run from then on (not owned; null: none). Set before Run.
  void SetFrameObserver(FrameObserver* observer) { frameObserver = observer; }

private:
  // One frame through the observer; false when the observer ends the run.
  bool Frame(double realDeltaSeconds);
  int RunWindowed();
  int RunHeadless();
  int ScreenshotOutcome() const;

  LaunchOptions options;
  std::uint32_t seed = 1;
  std::unique_ptr<Engine> engine;
  FrameObserver* frameObserver = nullptr;
  bool started = false;
  FolderLock folderLock;          // released after the engine (the destructor drops that first)
  std::string dataFolderProblem;  // why the data folder cannot be used; empty when it can
};

}  // namespace inward
