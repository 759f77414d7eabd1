/*
 * Takes a vector's length as the square root of its squared length.
 */
#include "platform/Math.h"

#include <cmath>

namespace conquest {

float Magnitude(Vec2 v) { return std::sqrt(SqrMagnitude(v)); }

}  // namespace conquest
