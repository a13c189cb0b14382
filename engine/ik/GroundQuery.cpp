/*
 * Holds one shared ground query in a function-local static, built on first use.
 */
#include "engine/ik/GroundQuery.h"

namespace eng {

namespace {
GroundQuery& Default() {
    static GroundQuery q;
    return q;
}
}  // namespace

void SetDefaultGroundQuery(GroundQuery q) { Default() = std::move(q); }
const GroundQuery& DefaultGroundQuery() { return Default(); }

}  // namespace eng
