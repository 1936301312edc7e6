#pragma once
// OColorSwift: the palette drifter. Drifts its targets (sprite renderers, world texts, UI images
// and texts, camera backgrounds) from one palette colour to the next, in random or cyclic order:
// every `betweenTime` seconds it chooses a new colour and, every frame until the next choice,
// moves each channel of every active target toward it by `betweenSpeed` / 200 / 30.
//
//   auto* drift = sky->AddComponent<OColorSwift>();
//   drift->colors = {ManyColors::C_Sky(), ManyColors::B_Lavanda(), ManyColors::M_Pink()};
//   drift->targetCamera.push_back(camera);
//
// The drift runs in the engine's timed-callback queue (game time), in one sequence of its own;
// it restarts on every enable and on ResetStart (a palette switch). An empty palette shows and
// drifts nothing (logged); a one-colour palette holds that colour.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TimedSequence.h"
#include "platform/math/Math.h"

namespace inward {

class Camera;
class SpriteRenderer;
class UiImage;
class UiText;
class WorldText;

class OColorSwift : public Component {
public:
  std::vector<Color> colors;
  float betweenTime = 1;     // seconds between palette steps
  float betweenSpeed = 10;   // channel step per frame: betweenSpeed / 200 / 30
  bool random = true;        // random order, else cyclic
  bool stop = false;         // never start drifting
  std::vector<Ref<SpriteRenderer>> targetSprite;
  std::vector<Ref<UiImage>> targetImage;
  std::vector<Ref<UiText>> targetText;
  std::vector<Ref<WorldText>> targetWorldText;  // texts in the world take the text colour too
  std::vector<Ref<Camera>> targetCamera;        // the background colour is animated
  int oldColorInt = 0;  // index of the last chosen colour
  Color newColor;       // colour being approached

  // Shows the first colour at once (a random one with `random`) and restarts the drift.
  void ResetStart();
  // Every active target takes `col` at once.
  void ChangeColorImmediately(Color col);
  // Every active target moves toward `col` by speed / 200 / 30 per channel.
  void ChangingColorCustom(float speed, Color col);
  // `start` moved toward `end` by speed / 30 per channel.
  static Color ColorChange(Color start, Color end, float speed);
  // An engine random index from 0 to the palette size - 1 (0 for an empty palette).
  int GetRandom() const;
  // Starts the endless drift from index `start` (unless `stop`).
  void MoveColors(int start);

  // The drift's sequence in the timed-callback queue (inactive while not drifting).
  TimedSequence::Handle Drift() const { return drift; }

protected:
  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;

private:
  // Picks the first colour as ResetStart does; returns its index, or -1 for an empty palette.
  int ShowFirst();
  void ChooseNext();
  void StartDrift();
  std::string Who() const;

  TimedSequence::Handle drift;
  bool drifting = false;  // MoveColors ran: ResetStart restarts the drift
};

}  // namespace inward
