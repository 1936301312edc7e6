/*
 * Keeps a list of live contexts whose last entry is current, above a process default that is made
 * on first use and never enters the list.
 */
#include "platform/io/IoContext.h"

#include <algorithm>
#include <vector>

#include "platform/io/IoState.h"

namespace inward {
namespace {

std::vector<IoContext*>& Live() {
  static std::vector<IoContext*> live;
  return live;
}

}  // namespace

IoContext::IoContext(DefaultTag) : state(std::make_unique<detail::IoState>()), isDefault(true) {}

// The state is copied before this context joins the list, so Current() here still names the outer
// one.
IoContext::IoContext() : state(std::make_unique<detail::IoState>(*Current().state)) { Live().push_back(this); }

IoContext::~IoContext() {
  if (isDefault) return;
  auto& live = Live();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

IoContext& IoContext::Current() {
  auto& live = Live();
  return live.empty() ? ProcessDefault() : *live.back();
}

IoContext& IoContext::ProcessDefault() {
  // Never destroyed: the log may be written from static destructors.
  static IoContext* context = new IoContext(DefaultTag{});
  return *context;
}

detail::IoState& detail::CurrentIoState() { return *IoContext::Current().state; }

}  // namespace inward
