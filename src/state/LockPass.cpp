/*
 * Turns a lock's name into a settings key, so "coins" reads "locks.coins", and returns the text
 * found.
 */
#include "state/LockPass.h"

#include "platform/io/Debug.h"
#include "platform/io/Settings.h"

namespace inward {

std::string LockPass::Of(std::string_view name) {
  std::string pass = Settings::GetString("locks." + std::string(name));
  if (pass.empty()) Debug::LogError("THE PASS PHRASE OF THE LOCK (" + std::string(name) + ") IS NOT SET");
  return pass;
}

}  // namespace inward
