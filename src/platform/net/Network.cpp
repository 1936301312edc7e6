/*
 * Answers from the forced setting when it holds a usable value, and otherwise from a fresh walk
 * over the system's interface list; no result is kept between calls.
 */
#include "platform/net/Network.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/io/Debug.h"
#include "platform/io/Settings.h"

namespace inward {

bool Network::IsReachable() {
  const nlohmann::json& forced = Settings::Get("services.reachable");
  if (forced.is_boolean()) return forced.get<bool>();
  if (forced.is_string()) {
    // The match is exact, so "True" falls through to the warning and then the interface check.
    const std::string& v = forced.get_ref<const std::string&>();
    if (v == "true") return true;
    if (v == "false") return false;
    if (v == "auto") return HasActiveInterface();
  }
  if (!forced.is_null()) {
    // The replace handler keeps dump from throwing on invalid UTF-8 in the setting.
    Debug::LogWarning("NETWORK: services.reachable IS " + forced.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
                      ", NOT \"auto\", \"true\" OR \"false\"; USING \"auto\"");
  }
  return HasActiveInterface();
}

bool Network::HasActiveInterface() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) {
    Debug::LogWarning(std::string("NETWORK: CANNOT LIST INTERFACES: ") + std::strerror(errno));
    return false;
  }
  bool found = false;
  for (const ifaddrs* a = list; a && !found; a = a->ifa_next) {
    // getifaddrs may give an entry a null address, so this must precede reading the family.
    if (!a->ifa_addr) continue;
    const int family = a->ifa_addr->sa_family;
    if (family != AF_INET && family != AF_INET6) continue;
    const unsigned flags = a->ifa_flags;
    found = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
  }
  freeifaddrs(list);
  return found;
}

}  // namespace inward
