#include "shooting/ShowerInput.h"

namespace inward {
namespace {
// Hides every icon of `row`'s first child, then shows the first n; each hidden icon gets `turn` first.
void ShowIcons(GameObject* row, int n, const float* turn) {
  if (!row) return;
  row->SetActive(true);
  if (row->ChildCount() == 0) return;
  GameObject* icons = row->Child(0);
  for (int i = 0; i < icons->ChildCount(); ++i) {
    GameObject* icon = icons->Child(i);
    icon->SetActive(false);
    if (turn) icon->transform.SetLocalRotation(*turn);
  }
  for (int i = 0; i < n && i < icons->ChildCount(); ++i) icons->Child(i)->SetActive(true);
}
}  // namespace

void ShowerInput::Awake() {
  if (somethingGravity) somethingGravity->SetActive(false);
  if (ballPower) ballPower->SetActive(false);
  if (textInScore) textInScore->SetActive(false);
}

void ShowerInput::PowerGravity(int n, float zDirection) { ShowIcons(somethingGravity, n, &zDirection); }

void ShowerInput::PowerBalls(int n) { ShowIcons(ballPower, n, nullptr); }

void ShowerInput::ShowerClean() {
  if (somethingGravity) somethingGravity->SetActive(false);
  if (ballPower) ballPower->SetActive(false);
}

}  // namespace inward
