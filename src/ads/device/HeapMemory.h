#pragma once

#include <cstddef>

// The program's heap as its allocator sees it: the bytes in use, and handing memory the
// program has freed back to the system. The allocator keeps freed blocks cached for reuse;
// a release gives the cached pages back, so a long session does not hold its peak. The
// process uses the system allocator (SystemHeapMemory); tests put a recording one in place.
class HeapMemory {
public:
    virtual ~HeapMemory() = default;

    virtual size_t BytesInUse() const = 0;
    // Gives cached free memory back to the system, keeping `keepBytes` at the top of the
    // heap for the next allocations (0: give back everything it can).
    virtual void Release(size_t keepBytes) = 0;

    // The heap in use: the system allocator unless another was put in place.
    static HeapMemory& Current();
    // Puts a heap in place (null: the system allocator again).
    static void SetCurrent(HeapMemory* heap);
};
