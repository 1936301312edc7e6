#pragma once
// CommandLine: the one argument parser the programs share. Each program adds the common options
// (Application::AddStandardOptions) and its own, then parses:
//
//   LaunchOptions launch;
//   CommandLine cl("inward");
//   Application::AddStandardOptions(cl, launch);
//   cl.AddFlag("--autoplay", "let the bot play", [&] { autoplay = true; });
//   if (auto r = cl.Parse(argc, argv, std::cout, std::cerr); !r.run) return r.exitCode;
//
// Options are "--name VALUE" or "--name=VALUE"; flags take no value. An option given again is
// applied again (repeatable options collect, single values: the last one wins). "--help" (or
// "-h") prints the usage on `out` and ends with 0. An unknown option, a missing or bad value, or
// an unexpected argument prints one line saying what is wrong and then the usage, one line per
// option, on `err`, and ends with usageExitCode (2).
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace inward {

class CommandLine {
public:
  static constexpr int usageExitCode = 2;

  explicit CommandLine(std::string program, std::string summary = {});

  void AddFlag(std::string name, std::string help, std::function<void()> apply);
  // `apply` returns false for a value it refuses.
  void AddOption(std::string name, std::string valueName, std::string help, std::function<bool(const std::string&)> apply);
  // Plain arguments (subcommands, files); without this any is an error.
  void AllowPositional(std::string valueName, std::string help, std::function<bool(const std::string&)> apply);

  struct Result {
    bool run = true;   // false: the program should end now with exitCode
    int exitCode = 0;
  };
  // `args` without the program name.
  Result Parse(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) const;
  Result Parse(int argc, const char* const* argv, std::ostream& out, std::ostream& err) const;
  void PrintUsage(std::ostream& os) const;

  // Strict number parsing shared by the option handlers: the whole text must be the number.
  static bool ParseDouble(const std::string& text, double& out);
  static bool ParseUInt32(const std::string& text, unsigned long& out);
  static bool ParseInt(const std::string& text, int& out);

private:
  struct Option {
    std::string name, valueName, help;
    std::function<bool(const std::string&)> apply;
    bool takesValue = false;
  };
  const Option* Find(const std::string& name) const;
  Result Fail(std::ostream& err, const std::string& what) const;

  std::string program, summary;
  std::vector<Option> options;
  Option positional;
  bool positionalAllowed = false;
};

}  // namespace inward
