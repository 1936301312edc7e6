// The HTTP client's cost to the frame.
//   build/inward_bench --benchmark_filter=GameSceneFrameWithRequests
// GameSceneFrameWithRequests/N: one frame of a Time game on a full first board (as in
// BM_GameSceneFrame: updated and drawn by the software renderer at 540 x 960) while N GETs owned by
// a scene component hang against a loopback server that accepts and never answers. N = 0 is the
// same frame with the client made but idle (worstMs: the slowest single frame, wall time). The
// goal: no slower with requests in flight.
// HttpClientInput/N: the client's input phase alone with N such requests.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "app/scenes/GameSceneBuilder.h"
#include "field/BoardContent.h"
#include "field/HexaGrid.h"
#include "menus/NewModeComp.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/io/Debug.h"
#include "platform/io/Files.h"
#include "platform/io/Settings.h"
#include "platform/net/HttpClient.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Input.h"
#include "platform/ui/UiEventSystem.h"
#include "shooting/ShootingContent.h"
#include "state/Mezcla_Storing.h"
#include "state/Saving_StoringFile.h"
#include "state/ValueIsDetectedOnce.h"
#include "state/WS.h"

namespace inward {
namespace {

// Accepts connections on 127.0.0.1 and holds them open without a word.
class SilentServer {
public:
  SilentServer() {
    listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && ::listen(listener, 64) == 0 &&
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len) == 0) {
      port = ntohs(addr.sin_port);
    }
    acceptor = std::thread([this] {
      while (!stop) {
        pollfd p{listener, POLLIN, 0};
        if (::poll(&p, 1, 20) > 0) {
          const int fd = ::accept(listener, nullptr, nullptr);
          if (fd >= 0) held.push_back(fd);
        }
      }
    });
  }
  ~SilentServer() {
    stop = true;
    acceptor.join();
    for (int fd : held) ::close(fd);
    ::close(listener);
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/never"; }

private:
  int listener = -1;
  int port = 0;
  std::atomic<bool> stop{false};
  std::thread acceptor;
  std::vector<int> held;
};

class RequestOwner : public Component {};

const BoardContent& Content() { return bench::ShippedBoard(); }
const ShootingContent& Shooting() { return bench::ShippedShooting(); }

void Prepare() {
  bench::UseDataFolder("inward-http-bench");
  Mezcla_Storing::ResetForTesting();
  Saving_StoringFile::ResetForTesting();
  ValueIsDetectedOnce::ResetForTesting();
  WS::ResetForTesting();
}

void BM_GameSceneFrameWithRequests(benchmark::State& state) {
  Prepare();
  SilentServer server;  // outlives the engine, whose end cancels the requests
  Engine engine{EngineOptions{true, 1.0 / 60.0, 5}};
  engine.Service<Input>();
  engine.Service<UiEventSystem>();
  Renderer& renderer = engine.Service<Renderer>();
  renderer.SetOffscreenSize(540, 960);
  HttpClient& http = engine.Service<HttpClient>();
  GameSceneOptions options;
  options.ignoreSlowStart = true;
  GameScene game = GameSceneBuilder::BuildGame(engine.ActiveScene(), Content(), Shooting(), options);
  engine.Step();
  for (int i = 0; i < 120 && !game.timePanel->startButton->gameObject->ActiveInHierarchy(); ++i) engine.Step();
  game.timePanel->startButton->Click();
  for (int i = 0; i < 120 && game.field.grid->CountTotalBricks() == 0; ++i) engine.Step();
  bench::PlayBlock(engine, *game.field.generator, *game.field.grid, 8);

  Settings::Set("http.totalTimeout", 3600);  // the requests hang for the whole run
  auto* owner = engine.ActiveScene().CreateObject("requests")->AddComponent<RequestOwner>();
  const int requests = static_cast<int>(state.range(0));
  for (int i = 0; i < requests; ++i) http.Get(server.Url(), owner);
  for (int i = 0; i < 30; ++i) engine.Step();  // connected and sent before the timing starts

  double worst = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    engine.Step();
    benchmark::DoNotOptimize(renderer.RenderOffscreen());
    worst = std::max(worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["worstMs"] = worst;
  state.counters["inFlight"] = http.InFlight();
  state.counters["bricks"] = game.field.grid->CountTotalBricks();
}
BENCHMARK(BM_GameSceneFrameWithRequests)->Arg(0)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);

// The client's own share of a frame: its input phase with N owned requests hanging.
void BM_HttpClientInput(benchmark::State& state) {
  Prepare();
  SilentServer server;
  Engine engine;
  HttpClient& http = engine.Service<HttpClient>();
  Settings::Set("http.totalTimeout", 3600);
  auto* owner = engine.ActiveScene().CreateObject("requests")->AddComponent<RequestOwner>();
  for (int i = 0; i < state.range(0); ++i) http.Get(server.Url(), owner);
  for (int i = 0; i < 30; ++i) engine.Step();
  for (auto _ : state) http.OnInput();
  state.counters["inFlight"] = http.InFlight();
}
BENCHMARK(BM_HttpClientInput)->Arg(0)->Arg(1)->Arg(16)->Unit(benchmark::kNanosecond);

}  // namespace
}  // namespace inward
