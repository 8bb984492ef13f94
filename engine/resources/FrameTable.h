#pragma once
// A fixed table of what was made from named sprite frames (the frames themselves, or animations of
// them), looked up by name once and kept by index: the slots are emptied whenever the frame cache
// drops or replaces a frame, so nothing stale is handed out. An empty slot means "look it up".
#include "engine/resources/SpriteFrameCache.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace engine {

template <typename T, std::size_t N>
class FrameTable {
public:
    T& operator[](std::size_t i)
    {
        if (drops_ != SpriteFrameCache::dropCount()) {
            slots_.fill(T());
            drops_ = SpriteFrameCache::dropCount();
        }
        return slots_[i];
    }

private:
    std::array<T, N> slots_{};
    uint64_t drops_ = ~uint64_t(0);
};

} // namespace engine
