/*
 * Writes "V" and the version text compiled in by the build into the text on its own object at
 * start, or logs an error when there is none.
 */
#include "menus/VersionTxt.h"

#include "platform/core/GameObject.h"
#include "platform/io/Debug.h"
#include "platform/ui/UiText.h"

#ifndef INWARD_VERSION
#error "INWARD_VERSION (the project's version) is set by the build"
#endif

namespace inward {

std::string VersionTxt::ApplicationVersion() { return INWARD_VERSION; }

void VersionTxt::Start() {
  if (auto* t = GetComponent<UiText>()) t->text = "V" + ApplicationVersion();
  else Debug::LogError(gameObject->name + ": VERSION LABEL WITHOUT A TEXT");
}

}  // namespace inward
