#pragma once
// DoNotDestroyOnLoad: keeps its object across scene loads, once. At start it moves its object to
// the persistent objects, copies `code` to `startCode` and sets `code` to -1. When a scene load
// brings a copy of it (an object of this behaviour whose `code` equals a kept one's `startCode`),
// the kept one destroys the copy as the copy is created, before anything of it starts.
#include "platform/core/Component.h"

namespace inward {

class DoNotDestroyOnLoad : public Component {
public:
  int code = 0;
  int startCode = 0;

  // Destroys every object of this behaviour in the active scene whose code equals startCode.
  void DestroyCopies();

protected:
  void Awake() override;
  void Start() override;

private:
  bool kept = false;
};

}  // namespace inward
