// Counts the heap allocations of a test program, for tests that check that some work makes none.
// Linked into a test program, HeapCount.cpp replaces the global operator new and delete.
#pragma once

#include <cstddef>

namespace parkhaven::test {

// Allocations made through operator new since the program started.
std::size_t HeapAllocations();

} // namespace parkhaven::test
