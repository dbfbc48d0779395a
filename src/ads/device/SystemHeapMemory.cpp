#include "ads/device/SystemHeapMemory.h"

#include <malloc.h>

size_t SystemHeapMemory::BytesInUse() const {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

void SystemHeapMemory::Release(size_t keepBytes) {
    malloc_trim(keepBytes);
}
