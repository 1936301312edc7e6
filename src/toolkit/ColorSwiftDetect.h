#pragma once
// ColorSwiftDetect: one target of a colour-sequence motor (ColorSwiftMotor), on the object it
// colours. It finds what it colours (UI image, camera background, UI or world text, sprite
// renderer: every kind present is written; the colour is read from the first of them in that
// order, magenta when there is none), follows its sequence entry by entry and holds each reached
// entry for its wait through the timed-callback queue.
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TimedSequence.h"
#include "platform/math/Math.h"
#include "toolkit/ColorSwiftAnim_Script.h"

namespace inward {

class Camera;
class SpriteRenderer;
class UiImage;
class UiText;
class WorldText;

class ColorSwiftDetect : public Component {
public:
  std::shared_ptr<const ColorSwiftAnim_Script> anim;
  int current = 0;           // entry index
  bool changingColor = true;
  bool waitWork = true;
  bool waitListNext = false;  // set with every advance; nothing reads it
  Ref<UiImage> sourceImg;
  Ref<Camera> sourceCam;
  Ref<UiText> sourceTxt;
  Ref<WorldText> sourceWorldTxt;
  Ref<SpriteRenderer> sourceSprt;

  // Looks up what the object carries (the motor calls it at its start-up).
  void FindSources();
  Color GetColor() const;
  void SetColor(Color c);

  // The sequence's entry count (0 without a sequence), and whether `current` names an entry.
  int Count() const;
  bool HasEntry() const { return current >= 0 && current < Count(); }
  // The current entry; only when HasEntry().
  const ColorSwiftProperty& Entry() const;

  // The current entry is reached: hold it for its wait (sync: then wait for the others).
  void WaitingFinish(bool sync);
  // Goes to the next entry (random: any other one).
  void NextColor();
  // A hold (the timed step after the wait) is running.
  bool Holding() const { return hold.IsActive(); }

protected:
  void OnDestroy() override { hold.Cancel(); }

private:
  TimedSequence::Handle hold;
};

}  // namespace inward
