// Reachability: the interfaces, unless the setting "services.reachable" says otherwise.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/io/Debug.h"
#include "platform/io/Settings.h"
#include "platform/net/Network.h"

namespace inward {
namespace {

TEST(NetworkTest, TheSettingForcesOrDefersToTheInterfaces) {
  Engine engine;  // the settings are this engine's
  EXPECT_EQ(Settings::GetString("services.reachable"), "auto") << "shipped";
  const bool interfaces = Network::HasActiveInterface();
  const struct {
    nlohmann::json value;
    bool expected;
    bool logged;
  } cases[] = {
      {"auto", interfaces, false}, {"true", true, false},  {"false", false, false},
      {true, true, false},         {false, false, false},  // a JSON boolean from a settings file
      {nullptr, interfaces, false},                          // absent: the interfaces
      {"yes", interfaces, true},   {"TRUE", interfaces, true}, {1, interfaces, true},
      {"\xff\xfe", interfaces, true},  // not UTF-8: logged all the same
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    Settings::Set("services.reachable", c.value);
    LogCapture log;
    EXPECT_EQ(Network::IsReachable(), c.expected);
    EXPECT_EQ(log.Contains("services.reachable IS"), c.logged);
  }
}

}  // namespace
}  // namespace inward
