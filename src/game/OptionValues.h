#pragma once
// OptionValues: the static settings that the rest of the game reads. The options panel loads and
// changes them; these are the values before it has.
namespace inward {

class OptionValues {
public:
  static inline float waitingOnline = 2;        // seconds before the online board is fetched
  static inline float waitingAuto = 6;          // idle seconds before an automatic shot
  static inline bool animateDisabled = false;   // animated background off
  static inline bool trasparentDisabled = false;  // sic; the hexagon background drawn opaque
  static inline bool uploadTime = false;
  static inline bool uploadHits = false;
};

}  // namespace inward
