#pragma once
// Readable points in test failure messages.
#include "engine/base/Geometry.h"

#include <ostream>

namespace engine {
inline void PrintTo(const Vec2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
} // namespace engine
