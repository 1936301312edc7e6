#pragma once
// Network reachability of the device, the way a phone reports carrier data or a local network:
// true when some interface other than loopback is up and running with an IPv4 or IPv6 address.
// The setting "services.reachable" decides first: "auto" (shipped) asks the interfaces, "true" and
// "false" (text or JSON booleans, from any settings layer or Settings::Set) force the answer, for
// tests and for playing offline on purpose. Any other value is logged and counts as "auto".
// Says nothing about whether a server answers.
namespace inward {

class Network {
public:
  static bool IsReachable();
  // The interface check alone, without the setting.
  static bool HasActiveInterface();
};

}  // namespace inward
