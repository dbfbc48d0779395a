#pragma once

#include <cstddef>

// Counts the heap allocations of the benchmark program (it replaces the global operator
// new), so that a benchmark can report how many one iteration makes.
std::size_t AllocationCount();
