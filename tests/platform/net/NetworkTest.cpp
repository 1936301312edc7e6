/*
 * Checks that a boolean network.reachable setting decides Network::IsReachable, and that a string
 * or null there hands the answer back to the interface check.
 */
#include <gtest/gtest.h>

#include "platform/net/Network.h"
#include "platform/io/Settings.h"

namespace inward {
namespace {

TEST(NetworkTest, SettingOverridesTheInterfaceCheck) {
  const bool interfaces = Network::HasActiveInterface();
  Settings::Set("network.reachable", !interfaces);
  EXPECT_EQ(Network::IsReachable(), !interfaces);
  Settings::Set("network.reachable", "yes");  // not a boolean: ignored
  EXPECT_EQ(Network::IsReachable(), interfaces);
  Settings::Set("network.reachable", nullptr);
  EXPECT_EQ(Network::IsReachable(), interfaces);
}

}  // namespace
}  // namespace inward
