#pragma once
// Counts every heap allocation made through operator new, for the checks that
// a steady frame allocates nothing. Include in exactly one file of a program:
// it replaces the global allocation functions (every ordinary form, so that
// new and delete always pair up, also under AddressSanitizer).
#include <atomic>
#include <cstdlib>
#include <new>

inline std::atomic<long> heapAllocations{0};

namespace alloc_counter {
inline void* take(std::size_t n) {
    heapAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
}  // namespace alloc_counter

void* operator new(std::size_t n) {
    if (void* p = alloc_counter::take(n)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    if (void* p = alloc_counter::take(n)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return alloc_counter::take(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return alloc_counter::take(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
