#pragma once
// VersionTxt: a label that reads "V" and the application's version ("V0.1.0"), set at creation on
// the text of its own object.
#include <string>

#include "platform/core/Component.h"

namespace inward {

class VersionTxt : public Component {
public:
  // The version of this build (the project's version).
  static std::string ApplicationVersion();

protected:
  void Start() override;
};

}  // namespace inward
