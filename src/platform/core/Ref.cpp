#include "platform/core/Ref.h"

#include <cstdlib>

#include "platform/io/Debug.h"

namespace inward::detail {

void DeadRefUsed(bool wasSet) {
  // Going on would read through a null or freed pointer: stop where the fault is, with its reason.
  Debug::LogError(wasSet ? "REF: THE OBJECT WAS DESTROYED BUT IS STILL USED THROUGH A REF"
                         : "REF: AN EMPTY REF WAS DEREFERENCED");
  std::abort();
}

}  // namespace inward::detail
