/*
 * Hands out one process-wide heap; one passed to SetCurrent is not owned and must outlive its use.
 */
#include "ads/device/HeapMemory.h"

#include "ads/device/SystemHeapMemory.h"

namespace {
HeapMemory* g_heap = nullptr;
}

HeapMemory& HeapMemory::Current() {
    static SystemHeapMemory system;
    return g_heap ? *g_heap : system;
}

void HeapMemory::SetCurrent(HeapMemory* heap) {
    g_heap = heap;
}
