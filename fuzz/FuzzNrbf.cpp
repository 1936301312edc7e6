// libFuzzer target: the stream reader on hostile bytes, and the writer on whatever it accepts.
// Oracles beyond "no crash, no sanitizer report": every accepted graph is valid UTF-8 all the way
// (the JSON picture dumps without throwing), our own output reads back, and writing what we read
// back gives the same bytes again (the layout is a fixed point).
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "../tests/dotnet/PeerFixture.h"
#include "platform/Nrbf.h"

using namespace inward;

namespace {

// What may legitimately stop a re-read: packing single nulls into runs, or strings into shared
// references, leaves a shorter stream with smaller budgets.
bool BudgetRefusal(const std::string& error) {
  return error.find("more values than") != std::string::npos || error.find("expands far beyond") != std::string::npos;
}

template <class T>
void DecodeAs(const nrbf::Value& root) {
  nrbf::Result<T> typed = nrbf::FromValue<T>(root);
  if (typed) (void)nrbf::Encode(*typed, "Fuzz, Version=0.0.0.0");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  (void)nrbf::FromByteToInt(bytes);
  (void)nrbf::Decode<nrbf::NetList<peer::Storing_File>>(bytes);  // the stack-arena path
  nrbf::Result<nrbf::Value> root = nrbf::Read(bytes);
  if (!root) {
    if (root.error.empty()) std::abort();
    return 0;
  }
  DecodeAs<nrbf::NetList<peer::Mezcla>>(*root);
  DecodeAs<nrbf::NetList<peer::Storing_File>>(*root);
  DecodeAs<nrbf::NetList<std::string>>(*root);
  DecodeAs<peer::SomeInfo>(*root);
  DecodeAs<peer::UnlockedThings>(*root);
  DecodeAs<std::vector<std::optional<peer::BricksBlock>>>(*root);
  DecodeAs<peer::SerializableIntListDouble>(*root);
  (void)nrbf::ToJson(*root).dump();

  nrbf::Result<std::vector<std::uint8_t>> written = nrbf::Write(*root);
  if (!written) return 0;  // e.g. a class type whose library record has an empty name
  nrbf::Result<nrbf::Value> again = nrbf::Read(*written);
  if (!again) {
    if (BudgetRefusal(again.error)) return 0;
    std::abort();  // we wrote something we cannot read
  }
  nrbf::Result<std::vector<std::uint8_t>> twice = nrbf::Write(*again);
  if (!twice || *twice != *written) std::abort();
  return 0;
}
