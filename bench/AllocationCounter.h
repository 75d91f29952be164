#pragma once
// Counts heap allocations, so that a benchmark can report whether its steady state allocates.
// Replaces the global operator new and delete: include it in the one source file of a benchmark
// program, and read AllocationCount() before and after the measured loop.
#include <atomic>
#include <cstdlib>
#include <new>

// GCC takes the replacement's free for a mismatch with the library's new once both are inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

inline std::atomic<long>& AllocationCounter() {
    static std::atomic<long> count{0};
    return count;
}

/// Heap allocations made so far by the program.
inline long AllocationCount() { return AllocationCounter().load(std::memory_order_relaxed); }

void* operator new(std::size_t size) {
    AllocationCounter().fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    AllocationCounter().fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
// Every form that frees what the forms above return: a library form left in place (the address
// sanitizer brings its own) would free with a different allocator.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
