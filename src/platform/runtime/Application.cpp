/*
 * Carries the game from parsed launch options to an exit code. The constructor claims the data
 * folder and builds the engine; Start makes the services, the window and the first scene; Run then
 * steps frames in a windowed or a headless loop. A refused folder does not stop construction: the
 * reason waits in dataFolderProblem until Start reads it. Both loops go through Frame, where an
 * observer may change the delta or end the run, and both finish in ScreenshotOutcome, which
 * supplies the exit code.
 */
#include "platform/runtime/Application.h"

#include <SDL.h>

#include <algorithm>
#include <iostream>
#include <random>

#include "platform/io/Debug.h"
#include "platform/io/Files.h"
#include "platform/io/FolderLock.h"
#include "platform/ui/Input.h"
#include "platform/render/Renderer.h"
#include "platform/io/Settings.h"
#include "platform/ui/UiEventSystem.h"

namespace inward {

// The handlers hold a reference to `o`, so the LaunchOptions must outlive the parsing done with
// `cl`. A handler returning false rejects its value.
void Application::AddStandardOptions(CommandLine& cl, LaunchOptions& o) {
  cl.AddFlag("--headless", "no window, no sound; fixed 1/60 s frames as fast as the CPU allows", [&o] { o.headless = true; });
  cl.AddOption("--seconds", "S", "stop after S seconds of real time (headless: simulated)", [&o](const std::string& v) {
    double s = 0;
    // A negative time is refused because a negative `seconds` means "no limit" inside
    // LaunchOptions.
    if (!CommandLine::ParseDouble(v, s) || s < 0) return false;
    o.seconds = s;
    return true;
  });
  cl.AddOption("--seed", "N", "seed of the random source (0..4294967295): the same seed plays the same game",
               [&o](const std::string& v) {
                 unsigned long n = 0;
                 if (!CommandLine::ParseUInt32(v, n)) return false;
                 o.seed = static_cast<std::uint32_t>(n);
                 // Zero is a valid seed, so a flag of its own records that one was given.
                 o.hasSeed = true;
                 return true;
               });
  cl.AddOption("--data-dir", "DIR", "keep saves and the log in DIR", [&o](const std::string& v) {
    if (v.empty()) return false;
    o.dataDir = v;
    return true;
  });
  cl.AddOption("--screenshot", "FILE@SECONDS", "write a PNG of the frame at that time (repeatable)", [&o](const std::string& v) {
    ScreenshotRequest r;
    if (!ParseScreenshot(v, r)) return false;
    o.screenshots.push_back(r);
    return true;
  });
  cl.AddOption("--size", "WxH", "window or picture size in pixels (default 540x960)",
               [&o](const std::string& v) { return o.sizeGiven = ParseSize(v, o.width, o.height); });
}

std::string Application::Version() {
#ifdef INWARD_VERSION
  return INWARD_VERSION;
#else
  return "0.0.0";
#endif
}

std::string Application::WindowGeometryPath() { return Files::PersistentDataPath() + "/window.json"; }

bool Application::ParseScreenshot(std::string_view text, ScreenshotRequest& out) {
  const size_t at = text.rfind('@');
  if (at == std::string_view::npos || at == 0 || at + 1 >= text.size()) return false;
  double s = 0;
  if (!CommandLine::ParseDouble(std::string(text.substr(at + 1)), s) || s < 0) return false;
  out.path = std::string(text.substr(0, at));
  out.seconds = s;
  return true;
}

// "540x960" splits at index 3 into 540 and 960. The results go through locals, so a refused text
// leaves the caller's width and height unchanged.
bool Application::ParseSize(std::string_view text, int& width, int& height) {
  const size_t x = text.find('x');
  if (x == std::string_view::npos) return false;
  int w = 0, h = 0;
  if (!CommandLine::ParseInt(std::string(text.substr(0, x)), w) || !CommandLine::ParseInt(std::string(text.substr(x + 1)), h)) {
    return false;
  }
  if (w < 16 || h < 16 || w > 8192 || h > 8192) return false;
  width = w;
  height = h;
  return true;
}

Application::Application(LaunchOptions opts) : options(std::move(opts)) {
  // Must come before the path is read on the next line, since the lock, the log and the settings
  // all use that path.
  if (!options.dataDir.empty()) Files::SetPersistentDataPath(options.dataDir);
  const std::string data = Files::PersistentDataPath();
  // One game per folder, decided before anything touches the folder: a refused game neither
  // reads nor writes in it (not even the log or the writability probe), so the running game's
  // files are its own.
  Files::CreateDirectory(data);
  // When the folder could not be made, no lock is tried; MakeWritableFolder below then supplies
  // the reason.
  if (Files::IsDirectory(data)) {
    folderLock = FolderLock::Acquire(data);
    if (folderLock.Busy()) dataFolderProblem = folderLock.Problem();
  }
  // A game that cannot save must not be played as if it could: Start refuses it.
  std::string why;
  if (!dataFolderProblem.empty()) {
    Debug::LogError("THE DATA FOLDER (" + data + ") IS IN USE" +
                    (folderLock.HolderPid() > 0 ? " BY PID " + std::to_string(folderLock.HolderPid()) : std::string()));
  } else if (!Files::MakeWritableFolder(data, &why)) {
    dataFolderProblem = "the data folder (" + data + ") cannot be used: " + why;
    Debug::LogError("THE DATA FOLDER (" + data + ") CANNOT BE USED: " + why);
  } else {
    // The log file is set only in this branch, after lock and write check, so a refused folder
    // gets no log from this run.
    Debug::SetLogFile(data + "/inward.log");
    // Writable, yet no lock (a file system without flock, a folder at the lock's name): the game
    // still plays, since refusing would lock the player out; only a second game goes unnoticed.
    if (!folderLock.Held()) {
      Debug::LogWarning("THE DATA FOLDER (" + data + ") CANNOT BE LOCKED (" + folderLock.Problem() +
                        "): A SECOND GAME ON IT WOULD NOT BE STOPPED");
    }
  }
  // The settings are loaded even after a refusal, but then without the data folder's path.
  Settings::Load(AssetsFolder(), dataFolderProblem.empty() ? data : std::string());
  seed = options.hasSeed ? options.seed : std::random_device{}();
  EngineOptions eo;
  eo.headless = options.headless;
  eo.seed = seed;
  // Made even when the folder was refused, because GetEngine dereferences the pointer without a
  // check.
  engine = std::make_unique<Engine>(eo);
  Debug::Log("INWARD: " + std::string(options.headless ? "HEADLESS" : "WINDOWED") + ", SEED " + std::to_string(seed));
}

// Members are destroyed in reverse order of declaration, which would release folderLock before the
// engine. Dropping the engine here keeps the folder locked while its services shut down.
Application::~Application() { engine.reset(); }

bool Application::Start(int firstScene) {
  if (!dataFolderProblem.empty()) {
    const std::string message = options.title + " cannot start: " + dataFolderProblem +
                                (folderLock.Busy() ? ". Close that game first, or give this one a folder of its own with --data-dir DIR or INWARD_DATA_DIR."
                                                   : ". Choose a folder it can write with --data-dir DIR or INWARD_DATA_DIR.");
    std::cerr << message << "\n";
    // Without a display this fails at once, and stderr has said it all.
    if (!options.headless) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, options.title.c_str(), message.c_str(), nullptr);
    return false;
  }
  Engine& e = *engine;
  // Input first: its phase runs before the interface's, though either order works.
  Input& input = e.Service<Input>();
  e.Service<UiEventSystem>();
  Renderer& renderer = e.Service<Renderer>();
  renderer.SetOffscreenSize(options.width, options.height);
  if (!options.headless) {
    WindowGeometry geometry = WindowGeometry::Read(WindowGeometryPath(), options.width, options.height);
    // --size replaces only the remembered size; the remembered position and full screen state
    // still apply.
    if (options.sizeGiven) {
      geometry.width = options.width;
      geometry.height = options.height;
    }
    if (!renderer.OpenWindow(options.title, geometry.width, geometry.height)) return false;
    // A geometry with neither a position nor full screen has nothing to add to the window just
    // opened at its size.
    if (geometry.hasPosition || geometry.fullscreen) renderer.GetWindow().Apply(geometry);
    input.EnableSdlEvents(true);
  }
  for (const ScreenshotRequest& s : options.screenshots) renderer.ScheduleScreenshot(s.path, s.seconds);
  // An unregistered scene is skipped without an error, and Start still succeeds.
  if (e.scenes.HasScene(firstScene)) e.scenes.LoadSceneNow(firstScene);
  started = true;
  return true;
}

int Application::Run() {
  // A caller that skipped Start gets it here with the default scene 0. After a failed Start,
  // `started` is still false, so Run tries once more.
  if (!started && !Start()) return 1;
  return options.headless ? RunHeadless() : RunWindowed();
}

int Application::RunHeadless() {
  Engine& e = *engine;
  double end = options.seconds;
  if (end < 0 && !options.screenshots.empty()) {
    // Without --seconds the latest screenshot sets the end: shots at 1.5 and 4 give 4.
    for (const ScreenshotRequest& s : options.screenshots) end = std::max(end, s.seconds);
  }
  const double delta = e.options.headlessFrameDelta;
  if (end >= 0) {
    // At least one frame, so "--seconds 0 --screenshot a.png@0" has its picture.
    bool going = Frame(delta);
    // The 1e-9 absorbs rounding in the summed deltas, which could otherwise cost an extra frame.
    // If the first frame already reached `end`, `last` lies just below the current time and the
    // loop does not run.
    const double last = std::max(e.time.unscaledTime, end) - 1e-9;
    while (going && e.time.unscaledTime < last && !e.QuitRequested()) going = Frame(delta);
  } else {
    // With neither a time limit nor screenshots, only a quit request or the observer ends the run.
    while (!e.QuitRequested() && Frame(delta)) {
    }
  }
  // A run ended by its time limit or by the observer, with no quit requested, skips this
  // notification.
  if (e.QuitRequested()) e.NotifyQuit();
  return ScreenshotOutcome();
}

// False comes only from the observer. Quit requests and time limits are left to the loops that
// call this.
bool Application::Frame(double realDeltaSeconds) {
  if (!frameObserver) {
    engine->Frame(realDeltaSeconds);
    return true;
  }
  engine->Frame(frameObserver->BeforeFrame(realDeltaSeconds));
  return frameObserver->AfterFrame();
}

int Application::RunWindowed() {
  Engine& e = *engine;
  Renderer& renderer = e.Service<Renderer>();
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  // Taken right before the loop, so the first delta is close to zero and leaves out the time spent
  // starting up.
  Uint64 last = SDL_GetPerformanceCounter();
  constexpr double kFrameCap = 1.0 / 60.0;
  // The work of each frame (update and drawing, not the wait for the next one), for the log at the end.
  std::vector<double> work;
  while (!e.QuitRequested()) {
    const Uint64 frameStart = SDL_GetPerformanceCounter();
    const double delta = static_cast<double>(frameStart - last) / frequency;
    // Deltas run from frame start to frame start, so they include the delay at the end of the
    // loop.
    last = frameStart;
    const bool going = Frame(delta);
    if (e.Service<Input>().KeyDown(KeyCode::F11)) renderer.GetWindow().ToggleFullscreen();
    work.push_back(static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / frequency);
    // The test follows the push, so the last frame is counted in the statistics too.
    if (!going || (options.seconds >= 0 && e.time.unscaledTime >= options.seconds - 1e-9)) break;
    if (!renderer.HasVsync()) {
      const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / frequency;
      // The wait is cut to whole milliseconds: a frame that took 5.2 ms leaves 11.47 ms and asks
      // for 11.
      if (spent < kFrameCap) SDL_Delay(static_cast<Uint32>((kFrameCap - spent) * 1000.0));
    }
  }
  if (e.QuitRequested()) e.NotifyQuit();
  if (renderer.GetWindow().IsOpen()) renderer.GetWindow().Geometry().Write(WindowGeometryPath());
  if (!work.empty()) {
    std::vector<double> sorted = work;
    std::sort(sorted.begin(), sorted.end());
    // Picks a sample by truncated rank, without interpolating: of 200 frames, the median is index
    // 99 and the 99th percentile index 197. The check for an empty `work` matters here, as size()
    // - 1 would wrap around on an empty vector.
    const auto at = [&](double q) { return sorted[static_cast<std::size_t>(q * static_cast<double>(sorted.size() - 1))] * 1000; };
    char line[160];
    std::snprintf(line, sizeof line, "FRAMES: %zu IN %.1f S; FRAME WORK MEDIAN %.2f MS, 99TH %.2f MS, WORST %.2f MS",
                  work.size(), e.time.unscaledTime, at(0.5), at(0.99), sorted.back() * 1000);
    Debug::Log(line);
  }
  return ScreenshotOutcome();
}

// The loop goes on after a failure, so each picture not reached gets its own log line. One that
// was taken but not written also turns the code to 1, with no message from here.
int Application::ScreenshotOutcome() const {
  int code = 0;
  const Renderer* renderer = engine->FindService<Renderer>();
  if (!renderer) return code;
  for (const Renderer::Screenshot& s : renderer->Screenshots()) {
    if (!s.taken) {
      Debug::LogError("SCREENSHOT (" + s.path + ") NOT TAKEN: THE RUN ENDED AT " + std::to_string(engine->time.unscaledTime) +
                      " S, BEFORE " + std::to_string(s.atSeconds) + " S");
      code = 1;
    } else if (!s.written) {
      code = 1;
    }
  }
  return code;
}

}  // namespace inward
