/*
 * Matches arguments against registered options and runs their handlers, with flags, valued options
 * and positionals all stored as the same Option type. Parse goes left to right and calls each
 * handler as soon as its argument is read, so effects of earlier arguments remain when a later one
 * fails. Errors go through Fail, which prints the reason and the usage and gives the result to
 * return.
 */
#include "platform/io/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace inward {

CommandLine::CommandLine(std::string prog, std::string sum) : program(std::move(prog)), summary(std::move(sum)) {}

void CommandLine::AddFlag(std::string name, std::string help, std::function<void()> apply) {
  // Wraps the handler to fit the signature of valued options; it ignores the text and cannot
  // refuse.
  options.push_back({std::move(name), {}, std::move(help), [apply = std::move(apply)](const std::string&) {
                       apply();
                       return true;
                     },
                     false});
}

void CommandLine::AddOption(std::string name, std::string valueName, std::string help,
                            std::function<bool(const std::string&)> apply) {
  options.push_back({std::move(name), std::move(valueName), std::move(help), std::move(apply), true});
}

void CommandLine::AllowPositional(std::string valueName, std::string help, std::function<bool(const std::string&)> apply) {
  positional = {{}, std::move(valueName), std::move(help), std::move(apply), true};
  positionalAllowed = true;
}

const CommandLine::Option* CommandLine::Find(const std::string& name) const {
  // The first match wins, so a second option registered under the same name is listed in the usage
  // but never applied.
  for (const Option& o : options) {
    if (o.name == name) return &o;
  }
  return nullptr;
}

void CommandLine::PrintUsage(std::ostream& os) const {
  os << "usage: " << program << " [options]";
  if (positionalAllowed) os << " " << positional.valueName << "...";
  os << (summary.empty() ? "" : "  (" + summary + ")") << "\n";
  size_t width = 6;  // "--help"
  // Widest left column, the extra 1 being the space before the value name: "--data DIR" needs 6 +
  // 1 + 3 = 10.
  for (const Option& o : options) width = std::max(width, o.name.size() + (o.takesValue ? o.valueName.size() + 1 : 0));
  if (positionalAllowed) width = std::max(width, positional.valueName.size());
  const auto line = [&](const std::string& left, const std::string& help) {
    // Pads to width + 2, so help texts line up two spaces after the longest entry. The min keeps
    // the unsigned subtraction from wrapping.
    os << "  " << left << std::string(width + 2 - std::min(width + 2, left.size()), ' ') << help << "\n";
  };
  if (positionalAllowed) line(positional.valueName, positional.help);
  for (const Option& o : options) line(o.takesValue ? o.name + " " + o.valueName : o.name, o.help);
  line("--help", "print this and exit");
}

CommandLine::Result CommandLine::Fail(std::ostream& err, const std::string& what) const {
  err << program << ": " << what << "\n";
  PrintUsage(err);
  return {false, usageExitCode};
}

CommandLine::Result CommandLine::Parse(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) const {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Ends parsing at once: options before it have been applied, those after it are not looked at.
    if (arg == "--help" || arg == "-h") {
      PrintUsage(out);
      return {false, 0};
    }
    // An empty argument and a lone "-" count as positional; "-5" does not and is looked up as an
    // option.
    if (arg.size() < 2 || arg[0] != '-') {
      if (!positionalAllowed) return Fail(err, "unexpected argument '" + arg + "'");
      if (!positional.apply(arg)) return Fail(err, "bad " + positional.valueName + " '" + arg + "'");
      continue;
    }
    std::string name = arg, value;
    bool inlineValue = false;
    // Splits at the first '=' only, so "--set=a=b" gives the value "a=b". "--set=" hands over an
    // empty value rather than taking the next argument.
    if (const size_t eq = arg.find('='); eq != std::string::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
      inlineValue = true;
    }
    const Option* o = Find(name);
    if (!o) return Fail(err, "unknown option '" + name + "'");
    if (!o->takesValue) {
      if (inlineValue) return Fail(err, name + " takes no value");
      o->apply({});
      continue;
    }
    if (!inlineValue) {
      if (i + 1 >= args.size()) return Fail(err, name + " needs a value " + o->valueName);
      // Takes the next argument whatever it looks like, so "--x -5" works and "--x --help" passes
      // "--help" as the value.
      value = args[++i];
    }
    if (!o->apply(value)) return Fail(err, "bad value '" + value + "' for " + name + " " + o->valueName);
  }
  return {true, 0};
}

CommandLine::Result CommandLine::Parse(int argc, const char* const* argv, std::ostream& out, std::ostream& err) const {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
  return Parse(args, out, err);
}

bool CommandLine::ParseDouble(const std::string& text, double& out) {
  // strtod would skip leading whitespace, so it is refused here first.
  if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return false;
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  // Trailing text stops end short of the text's end, and isfinite refuses "inf", "nan" and
  // overflow such as "1e999". The result is already in out, so use it only on true.
  return end == text.c_str() + text.size() && std::isfinite(out);
}

bool CommandLine::ParseUInt32(const std::string& text, unsigned long& out) {
  unsigned long long v = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  // Parsing into 64 bits lets 4294967296 be read and then refused by range. A minus sign fails in
  // from_chars, and out is untouched on failure.
  if (r.ec != std::errc() || r.ptr != text.data() + text.size() || v > 0xFFFFFFFFull || text.empty()) return false;
  out = static_cast<unsigned long>(v);
  return true;
}

bool CommandLine::ParseInt(const std::string& text, int& out) {
  // "12x" stores 12 in out and still returns false, so out counts only on true.
  const auto r = std::from_chars(text.data(), text.data() + text.size(), out);
  return !text.empty() && r.ec == std::errc() && r.ptr == text.data() + text.size();
}

}  // namespace inward
