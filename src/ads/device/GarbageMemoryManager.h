#pragma once

#include <cstddef>

#include "platform/core/Component.h"

namespace eng {
template <class T>
class TypeBuilder;
}

// Paces the release of freed memory to the system by the heap's size, checked each frame:
// after every 8 MiB the heap grows past its last low point it gives cached free memory
// back, keeping 8 MiB for the allocations to come; past the 128 MiB high-water mark it gives
// back all it can. A release does not shrink the bytes in use, so the next one waits for
// another 8 MiB of growth rather than repeating every frame.
class GarbageMemoryManager : public eng::Component {
public:
    static constexpr size_t kCollectAfterAllocating = 8 * 1024 * 1024;
    static constexpr size_t kHighWater = 128 * 1024 * 1024;

    size_t lastFrameMemory = 0;
    size_t nextCollectAt = 0;

    void Update() override;

    static void Reflect(eng::TypeBuilder<GarbageMemoryManager>& t);
};
