#pragma once
// GetCustomChild: an authoring aid that builds block objects from this object's children. For each
// group: a new object named after the group; under it one "single-<i>" object per index list; under
// that a copy ("block-<k>") of the child at each listed index, the copy's own children renamed
// "o-<index>". Copies are new objects with the child's name, transform and tag (components are not
// copied: the engine has no generic clone).
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace inward {

class GetCustomChild : public Component {
public:
  struct IndexList {
    std::vector<int> values;
  };
  struct Group {
    std::string name;
    std::vector<IndexList> values;
  };
  std::vector<Group> groups;

protected:
  void Start() override;
};

}  // namespace inward
