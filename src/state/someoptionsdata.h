#pragma once
// The old options record of optidat.filedat (SerializeOptions). The lower-case class name is the
// one in the files.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "codec/NrbfRecord.h"

namespace inward {

struct someoptionsdata {
  std::int32_t musicMode = 2;
  std::int32_t ballsRanA = 2;
  std::int32_t ballsRanB = 6;
  std::int32_t particleQuality = 0;
  float musicVolume = 0.25f;
  float fxVolume = 0.25f;
  std::int32_t ballsAmmount = 4;  // sic: the file's member name
  bool trailRenderer = true;
  std::int32_t unlockedLevels = 1;
  static constexpr std::string_view nrbfClassName = "someoptionsdata";
  static constexpr auto NrbfFields() {
    using R = someoptionsdata;
    return std::tuple{nrbf::Field{"musicMode", &R::musicMode}, nrbf::Field{"ballsRanA", &R::ballsRanA},
                      nrbf::Field{"ballsRanB", &R::ballsRanB}, nrbf::Field{"particleQuality", &R::particleQuality},
                      nrbf::Field{"musicVolume", &R::musicVolume}, nrbf::Field{"fxVolume", &R::fxVolume},
                      nrbf::Field{"ballsAmmount", &R::ballsAmmount}, nrbf::Field{"trailRenderer", &R::trailRenderer},
                      nrbf::Field{"unlockedLevels", &R::unlockedLevels}};
  }
  bool operator==(const someoptionsdata&) const = default;
};

}  // namespace inward
