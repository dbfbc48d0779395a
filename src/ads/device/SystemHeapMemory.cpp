#include "ads/device/SystemHeapMemory.h"

#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define DEALER_SANITIZER_HEAP 1
// From the sanitizer runtime (GCC ships no header for its allocator interface).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

size_t SystemHeapMemory::BytesInUse() const {
#ifdef DEALER_SANITIZER_HEAP
    // A sanitizer build allocates through the sanitizer's own heap.
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

void SystemHeapMemory::Release(size_t keepBytes) {
    malloc_trim(keepBytes);
}
