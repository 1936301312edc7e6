/*
 * Parses JSON in two passes over the same text: after the size check, DepthCheck receives the
 * parser's events and counts open containers, and a second parse builds the value only if that
 * pass succeeds. Refusals return nullopt, with the reason going through SetError.
 */
#include "platform/io/BoundedJson.h"

namespace inward {
namespace {

// Walks the text once without building anything and stops at the first container that nests too
// deep; only a text that passes is then parsed into a value.
class DepthCheck : public nlohmann::json_sax<nlohmann::json> {
public:
  explicit DepthCheck(int maxDepth) : maxDepth(maxDepth) {}

  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return Enter(); }
  bool key(string_t&) override { return true; }
  bool end_object() override { return Leave(); }
  bool start_array(std::size_t) override { return Enter(); }
  bool end_array() override { return Leave(); }
  // Not called when Enter stops the walk, so tooDeep tells the two kinds of failure apart.
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override {
    syntaxErrorAt = position;
    return false;
  }

  bool tooDeep = false;
  std::size_t syntaxErrorAt = 0;

private:
  bool Enter() {
    // Counts before comparing: with maxDepth 2, "[[1]]" passes and the third bracket of "[[[1]]]"
    // is refused. A bare number or string never enters a container and passes at depth 0.
    if (++depth > maxDepth) {
      tooDeep = true;
      return false;
    }
    return true;
  }
  bool Leave() {
    // Keeps siblings from adding up: "[[],[]]" reaches depth 2, not 3.
    --depth;
    return true;
  }

  int maxDepth;
  int depth = 0;
};

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

}  // namespace

std::optional<nlohmann::json> ParseBoundedJson(std::string_view text, std::size_t maxBytes, int maxDepth,
                                               std::string* error) {
  if (text.size() > maxBytes) {
    SetError(error, "larger than " + std::to_string(maxBytes) + " bytes");
    return std::nullopt;
  }
  DepthCheck check(maxDepth);
  if (!nlohmann::json::sax_parse(text.begin(), text.end(), &check)) {
    if (check.tooDeep) {
      SetError(error, "nested deeper than " + std::to_string(maxDepth) + " levels");
    } else {
      SetError(error, "not JSON (syntax error at byte " + std::to_string(check.syntaxErrorAt) + ")");
    }
    return std::nullopt;
  }
  // The last argument turns exceptions off, so a failure comes back as a discarded value.
  auto parsed = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (parsed.is_discarded()) {
    SetError(error, "not JSON");
    return std::nullopt;
  }
  return parsed;
}

}  // namespace inward
