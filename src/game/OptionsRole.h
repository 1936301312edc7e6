#pragma once
// OptionsRole: what the game controller asks of the options panel when the scene starts (found in
// the scene by this role, inactive objects included).
namespace inward {

class OptionsRole {
public:
  // Reads every stored option into OptionValues and the panel.
  virtual void LoadEverything() = 0;

protected:
  ~OptionsRole() = default;
};

}  // namespace inward
