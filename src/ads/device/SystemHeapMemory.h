#pragma once

#include "ads/device/HeapMemory.h"

// The C library's allocator: bytes in use from its statistics (small blocks and mapped
// large ones), and releases by trimming its arenas.
class SystemHeapMemory : public HeapMemory {
public:
    size_t BytesInUse() const override;
    void Release(size_t keepBytes) override;
};
