/*
 * Compares the heap's bytes in use with a moving target each frame and releases cached memory once
 * it is reached.
 */
#include "ads/device/GarbageMemoryManager.h"

#include "ads/device/HeapMemory.h"
#include "platform/scene/TypeRegistry.h"

void GarbageMemoryManager::Update() {
    HeapMemory& heap = HeapMemory::Current();
    const size_t mem = heap.BytesInUse();
    // A drop from 100 MiB to 60 MiB moves the target to 68 MiB.
    if (mem < lastFrameMemory)
        nextCollectAt = mem + kCollectAfterAllocating;  // the program freed memory
    if (mem >= nextCollectAt) {
        heap.Release(mem > kHighWater ? 0 : kCollectAfterAllocating);
        nextCollectAt = mem + kCollectAfterAllocating;
    }
    lastFrameMemory = mem;
}

void GarbageMemoryManager::Reflect(eng::TypeBuilder<GarbageMemoryManager>&) {}
