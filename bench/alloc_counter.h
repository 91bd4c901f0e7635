#pragma once
// Counts every heap allocation made through operator new, for the checks that
// a steady frame allocates nothing. alloc_counter.cpp replaces the global
// allocation functions of the program it is linked into.
#include <atomic>

extern std::atomic<long> heapAllocations;
