// libFuzzer target: the stream reader on hostile bytes, and the writer on whatever it accepts.
// Oracles beyond "no crash, no sanitizer report": every accepted graph is valid UTF-8 all the way
// (the JSON picture dumps without throwing), our own output reads back, and writing what we read
// back gives the same bytes again (the layout is a fixed point), and Decode's shortcut
// (NrbfDirectReader.h) gives the generic path's records, or gives way, on every input; Encode's
// shortcut (NrbfDirectWriter.h) writes the generic path's bytes for every record decoded; and
// the game's own records, whose Nullable members keep the nulls they read, decode again from
// their own bytes to the same records.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>

#include "../tests/dotnet/PeerFixture.h"
#include "codec/Nrbf.h"
#include "codec/NrbfJson.h"
#include "state/Mezcla.h"
#include "state/SomeInfo.h"
#include "state/Storing_File.h"

using namespace inward;

namespace {

// What may legitimately stop a re-read: packing single nulls into runs, or strings into shared
// references, leaves a shorter stream with smaller budgets.
bool BudgetRefusal(const std::string& error) {
  return error.find("more values than") != std::string::npos || error.find("expands far beyond") != std::string::npos;
}

// Encode's shortcut gives the generic path's bytes for every record it is handed.
template <class T>
void DecodeAs(const nrbf::Value& root) {
  nrbf::Result<T> typed = nrbf::FromValue<T>(root);
  if (typed && nrbf::Encode(*typed, "Fuzz, Version=0.0.0.0") != nrbf::EncodeGeneric(*typed, "Fuzz, Version=0.0.0.0")) {
    std::abort();
  }
}

// A record written and read back is the same record, its nulls included.
template <class T>
void RoundTrips(const T& record) {
  const auto bytes = nrbf::Encode(record, "Fuzz, Version=0.0.0.0");
  const nrbf::Result<T> back = nrbf::Decode<T>(bytes);
  if (!back || nrbf::Encode(*back, "Fuzz, Version=0.0.0.0") != bytes) std::abort();
}

// Records compared by their stream bytes: bit for bit, so a NaN member (never equal to itself
// under ==) still compares equal to the same NaN.
template <class T>
bool SameRecords(const T& a, const T& b) {
  return nrbf::EncodeGeneric(a, "Fuzz, Version=0.0.0.0") == nrbf::EncodeGeneric(b, "Fuzz, Version=0.0.0.0");
}

// The shortcut never accepts what the generic path refuses, and agrees with it when it accepts.
template <class T>
void SameBothWays(std::span<const std::uint8_t> bytes) {
  const std::optional<T> direct = nrbf::detail::DecodeDirect<T>(bytes);
  const nrbf::Result<T> generic = nrbf::DecodeGeneric<T>(bytes);
  if (direct && (!generic || !SameRecords(*direct, *generic))) std::abort();
  const nrbf::Result<T> decoded = nrbf::Decode<T>(bytes);
  if (decoded.error != generic.error || static_cast<bool>(decoded) != static_cast<bool>(generic)) std::abort();
  if (decoded && !SameRecords(*decoded, *generic)) std::abort();
  if (decoded) RoundTrips(*decoded);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  (void)nrbf::FromByteToInt(bytes);
  SameBothWays<nrbf::NetList<peer::Storing_File>>(bytes);
  SameBothWays<nrbf::NetList<peer::Mezcla>>(bytes);
  SameBothWays<nrbf::NetList<std::string>>(bytes);
  SameBothWays<peer::SomeInfo>(bytes);
  SameBothWays<std::vector<std::optional<peer::BricksBlock>>>(bytes);
  SameBothWays<nrbf::NetList<Storing_File>>(bytes);
  SameBothWays<nrbf::NetList<Mezcla>>(bytes);
  SameBothWays<nrbf::NetList<nrbf::Nullable<std::string>>>(bytes);
  SameBothWays<SomeInfo>(bytes);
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
  DecodeAs<nrbf::NetList<Storing_File>>(*root);
  DecodeAs<nrbf::NetList<Mezcla>>(*root);
  DecodeAs<nrbf::NetList<nrbf::Nullable<std::string>>>(*root);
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
