#pragma once
// Network reachability of the device, the way a phone reports carrier data or a local network:
// true when some interface other than loopback is up and running with an IPv4 or IPv6 address.
// A boolean setting "network.reachable" (in a settings file, or Settings::Set) overrides the
// answer, for tests and for playing offline on purpose. Says nothing about whether a server answers.
namespace inward {

class Network {
public:
  static bool IsReachable();
  // The interface check alone, without the setting.
  static bool HasActiveInterface();
};

}  // namespace inward
