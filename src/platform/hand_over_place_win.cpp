#include "hand_over_place.h"

namespace platform {

HandOverPlace handOverPlace(const std::string&, const std::string& name, bool) {
    return {name, {}};
}

}  // namespace platform
