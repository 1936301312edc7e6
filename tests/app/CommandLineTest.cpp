/*
 * Tests the launch options from argument text to a finished headless run. The parsing tests mostly
 * go through ParseInward, which returns the parse result, the filled options and the text of both
 * output streams. The later tests hand such options to an Application working in a temporary
 * folder, then check its exit code, frames, log and pictures. Those tests touch the static data
 * path and log file, so they save the path first and reset both at the end.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "platform/runtime/Application.h"
#include "platform/io/CommandLine.h"
#include "platform/io/Debug.h"
#include "platform/io/Files.h"
#include "platform/core/Scene.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTestSupport.h"

namespace inward {
namespace {

struct Parsed {
  CommandLine::Result result;
  LaunchOptions options;
  std::string out, err;
};

// Builds a new CommandLine and new options on each call, so nothing parsed in one case leaks into
// the next. The options are bound before Parse, which writes into them directly.
Parsed ParseInward(const std::vector<std::string>& args) {
  Parsed p;
  CommandLine cl("inward");
  Application::AddStandardOptions(cl, p.options);
  std::ostringstream out, err;
  p.result = cl.Parse(args, out, err);
  p.out = out.str();
  p.err = err.str();
  return p;
}

int CountLines(const std::string& s, const std::string& prefix) {
  int n = 0;
  std::istringstream in(s);
  // rfind from position 0 can match only at the start of the line, so this is a starts-with test
  // whose bool adds 1 or 0.
  for (std::string line; std::getline(in, line);) n += line.rfind(prefix, 0) == 0;
  return n;
}

// Mixes the two spellings, "--seed=42" and "--seconds 2.5", and repeats --screenshot, which must
// add to the list in order rather than replace the first entry.
TEST(CommandLineTest, GoodArgumentsFillTheLaunchOptions) {
  const Parsed p = ParseInward({"--headless", "--seconds", "2.5", "--seed=42", "--data-dir", "/tmp/d", "--screenshot",
                                "a@b.png@0.2", "--screenshot=c.png@3", "--size", "300x400"});
  ASSERT_TRUE(p.result.run) << p.err;
  EXPECT_TRUE(p.options.headless);
  EXPECT_DOUBLE_EQ(p.options.seconds, 2.5);
  EXPECT_TRUE(p.options.hasSeed);
  EXPECT_EQ(p.options.seed, 42u);
  EXPECT_EQ(p.options.dataDir, "/tmp/d");
  ASSERT_EQ(p.options.screenshots.size(), 2u);
  EXPECT_EQ(p.options.screenshots[0].path, "a@b.png") << "the last @ splits file and time";
  EXPECT_DOUBLE_EQ(p.options.screenshots[0].seconds, 0.2);
  EXPECT_EQ(p.options.screenshots[1].path, "c.png");
  EXPECT_EQ(p.options.width, 300);
  EXPECT_EQ(p.options.height, 400);

  const Parsed none = ParseInward({});
  EXPECT_TRUE(none.result.run);
  EXPECT_FALSE(none.options.headless);
  // A negative length means none was given; it cannot be confused with a typed one, since
  // "--seconds -1" is refused in the next test.
  EXPECT_LT(none.options.seconds, 0);
  EXPECT_FALSE(none.options.hasSeed);
}

TEST(CommandLineTest, BadArgumentsPrintUsageAndExitWithTwo) {
  // Each row pairs an argument list with a piece of the complaint it must cause. Some sit just
  // past a limit: 4294967296 is 2 to the power 32, one more than an unsigned 32-bit number holds,
  // and "nan" would slip through a plain test for values below 0, because it compares false with
  // everything.
  const struct {
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--headless", "--frobnicate=3"}, "unknown option '--frobnicate'"},
      {{"--seconds"}, "--seconds needs a value S"},
      {{"--seconds", "soon"}, "bad value 'soon' for --seconds"},
      {{"--seconds", "-1"}, "bad value '-1'"},
      {{"--seconds", "nan"}, "bad value 'nan'"},
      {{"--seed", "-3"}, "bad value '-3' for --seed"},
      {{"--seed", "4294967296"}, "bad value '4294967296'"},
      {{"--seed", "12abc"}, "bad value '12abc'"},
      {{"--screenshot", "out.png"}, "bad value 'out.png' for --screenshot"},
      {{"--screenshot", "@1"}, "bad value '@1'"},
      {{"--screenshot", "a.png@-1"}, "bad value 'a.png@-1'"},
      {{"--size", "300"}, "bad value '300' for --size"},
      {{"--size", "8x8"}, "bad value '8x8'"},
      {{"--data-dir="}, "bad value '' for --data-dir"},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"stray"}, "unexpected argument 'stray'"},
  };
  const Parsed reference = ParseInward({"--help"});
  // The help text is the yardstick: a refused command line must print as many option lines on the
  // error stream as --help prints on the normal one. A new standard option changes the 7 below.
  const int optionLines = CountLines(reference.out, "  --");
  EXPECT_EQ(optionLines, 7) << "one line per option and --help:\n" << reference.out;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.front());
    const Parsed p = ParseInward(c.args);
    EXPECT_FALSE(p.result.run);
    EXPECT_EQ(p.result.exitCode, 2);
    EXPECT_NE(p.err.find(c.says), std::string::npos) << p.err;
    EXPECT_EQ(CountLines(p.err, "  --"), optionLines) << "the usage follows the complaint";
    EXPECT_TRUE(p.out.empty());
  }
}

TEST(CommandLineTest, HelpPrintsUsageAndExitsWithZero) {
  // The unknown option after --help must go unreported, so help still gives exit code 0 and an
  // empty error stream.
  const Parsed p = ParseInward({"--seconds", "1", "--help", "--bogus"});
  EXPECT_FALSE(p.result.run);
  EXPECT_EQ(p.result.exitCode, 0);
  EXPECT_NE(p.out.find("usage: inward"), std::string::npos);
  EXPECT_NE(p.out.find("--screenshot FILE@SECONDS"), std::string::npos);
  EXPECT_TRUE(p.err.empty());
}

TEST(CommandLineTest, ProgramsAddTheirOwnOptionsAndArguments) {
  LaunchOptions launch;
  bool autoplay = false;
  std::vector<std::string> files;
  CommandLine cl("inward-save");
  Application::AddStandardOptions(cl, launch);
  cl.AddFlag("--autoplay", "let the bot play", [&] { autoplay = true; });
  // The returned bool accepts or refuses the argument. "bad" is pushed before it is refused, which
  // is why files is compared before the second Parse.
  cl.AllowPositional("FILE", "a save file", [&](const std::string& f) {
    files.push_back(f);
    return f != "bad";
  });
  std::ostringstream out, err;
  // Plain arguments may stand on either side of a flag and still arrive in order.
  EXPECT_TRUE(cl.Parse({"dump", "--autoplay", "x.save"}, out, err).run);
  EXPECT_TRUE(autoplay);
  EXPECT_EQ(files, (std::vector<std::string>{"dump", "x.save"}));
  EXPECT_EQ(cl.Parse({"bad"}, out, err).exitCode, 2);
}

// ---------------------------------------------------------------- the loop

void OneDot(Scene& scene) {
  // A yellow circle on dark blue gives the screenshot something to draw; the test checks the
  // picture's size, not its pixels.
  Camera* cam = scene.CreateObject("Main Camera")->AddComponent<Camera>();
  cam->backgroundColor = {0, 0, 0.5f, 1};
  auto* dot = scene.CreateObject("dot")->AddComponent<SpriteRenderer>();
  dot->sprite = Sprite::Shape(SpriteShape::Circle);
  dot->color = {1, 1, 0, 1};
}

TEST(CommandLineTest, HeadlessRunWritesScreenshotsLogAndSeedsTheEngine) {
  test::TempFolder folder("app");
  const std::string savedData = Files::PersistentDataPath();
  Parsed p = ParseInward({"--headless", "--seconds", "0.5", "--seed", "7", "--data-dir", folder.path + "/data", "--screenshot",
                          folder.path + "/out.png@0.2", "--size", "100x160"});
  ASSERT_TRUE(p.result.run);
  {
    // The inner block destroys the Application before its picture and log are looked at and the
    // static paths are reset.
    Application app(p.options);
    EXPECT_EQ(app.Seed(), 7u);
    // A second source with the same seed must give the same first number. The comparison comes
    // before Start, so that no scene can have drawn from the engine's source yet.
    RandomSource expected(7);
    EXPECT_EQ(app.GetEngine().random.NextUInt(), expected.NextUInt()) << "--seed seeds the engine's source";
    app.GetEngine().scenes.RegisterScene(0, "Dot", OneDot);
    ASSERT_TRUE(app.Start(0));
    EXPECT_EQ(app.Run(), 0);
    EXPECT_NEAR(app.GetEngine().time.unscaledTime, 0.5, 1e-6);
    // Half a second in exactly 30 frames means a fixed step of 1/60 s.
    EXPECT_EQ(app.GetEngine().time.frameCount, 30u);
  }
  SDL_Surface* s = IMG_Load((folder.path + "/out.png").c_str());
  ASSERT_NE(s, nullptr) << IMG_GetError();
  EXPECT_EQ(s->w, 100);
  EXPECT_EQ(s->h, 160);
  SDL_FreeSurface(s);
  EXPECT_TRUE(Files::Exists(folder.path + "/data/inward.log"));
  Debug::SetLogFile({});
  Files::SetPersistentDataPath(savedData);
}

// The picture is due at 1 s but the run ends at 0.1 s, so Run must log the loss and return 1
// instead of finishing as if all were well.
TEST(CommandLineTest, ScreenshotPastTheEndOfTheRunFailsTheRun) {
  test::TempFolder folder("app");
  const std::string savedData = Files::PersistentDataPath();
  Parsed p = ParseInward({"--headless", "--seconds", "0.1", "--data-dir", folder.path, "--screenshot", folder.path + "/late.png@1"});
  ASSERT_TRUE(p.result.run);
  LogCapture log;
  {
    Application app(p.options);
    ASSERT_TRUE(app.Start(0));  // no scene registered: an empty world is fine
    EXPECT_EQ(app.Run(), 1);
  }
  EXPECT_TRUE(log.Contains("/late.png) NOT TAKEN"));
  EXPECT_FALSE(Files::Exists(folder.path + "/late.png"));

  // Without --seconds a headless run lasts until the last screenshot.
  p = ParseInward({"--headless", "--data-dir", folder.path, "--screenshot", folder.path + "/last.png@0.25"});
  {
    Application app(p.options);
    // Run is called without a Start before it and must still play the frames and take the picture.
    EXPECT_EQ(app.Run(), 0);
    // 0.25 s is 15 frames of 1/60 s; the tolerance lets the run end one frame to either side.
    EXPECT_NEAR(app.GetEngine().time.unscaledTime, 0.25, 1.0 / 60);
  }
  EXPECT_TRUE(Files::Exists(folder.path + "/last.png"));
  Debug::SetLogFile({});
  Files::SetPersistentDataPath(savedData);
}

// A data folder that cannot be made or written stops the program before it starts, headless or
// not, rather than letting the player play a game that saves nothing.
TEST(CommandLineTest, AnUnusableDataFolderRefusesToStart) {
  test::TempFolder folder("app");
  const std::string savedData = Files::PersistentDataPath();
  const std::string file = folder.path + "/a-file";
  ASSERT_TRUE(Files::WriteAtomic(file, std::string_view("x")));
  // The first path is a plain file and the second lies below one, so neither can become a folder.
  for (const std::string& dataDir : {file, file + "/below"}) {
    SCOPED_TRACE(dataDir);
    Parsed p = ParseInward({"--headless", "--seconds", "0.1", "--data-dir", dataDir});
    ASSERT_TRUE(p.result.run);
    // Made before the Application, the capture outlives it and catches what it logs from its
    // construction on.
    LogCapture log;
    Application app(p.options);
    EXPECT_FALSE(app.Start(0));
    EXPECT_EQ(app.Run(), 1);
    EXPECT_TRUE(log.Contains("THE DATA FOLDER (" + dataDir + ") CANNOT BE USED: "));
    EXPECT_EQ(app.GetEngine().time.frameCount, 0u) << "not one frame is played";
  }
  // The file that stood in the way must keep its content.
  EXPECT_EQ(Files::ReadText(file).value_or(""), "x");
  // This folder does not exist yet, so a successful Start also shows that a missing data folder is
  // created.
  Parsed p = ParseInward({"--headless", "--seconds", "0.1", "--data-dir", folder.path + "/fine"});
  {
    Application app(p.options);
    EXPECT_TRUE(app.Start(0));
  }
  EXPECT_EQ(std::filesystem::directory_iterator(folder.path + "/fine")->path().filename(), "inward.log")
      << "the probe leaves nothing behind";
  Debug::SetLogFile({});
  Files::SetPersistentDataPath(savedData);
}

}  // namespace
}  // namespace inward
