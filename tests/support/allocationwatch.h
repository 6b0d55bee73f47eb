#pragma once
// What the test process itself allocates while a watch lives: the largest
// single block and the peak of the bytes held beyond those held at the
// watch's start, from every thread. It sees the allocations through the
// sanitizer allocator's hooks, so only the sanitizer builds (where the tests
// run) can watch; elsewhere Available() is false and nothing is counted.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TESTSUPPORT_ALLOCATION_HOOKS 1
extern "C" {
size_t __sanitizer_get_allocated_size(const volatile void *p);
int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void *, size_t),
                                              void (*freeHook)(const volatile void *));
}
#endif

namespace testsupport {

class CAllocationWatch
{
public:
    CAllocationWatch()
    {
        State &s = state();
        s.held.store(0);
        s.peak.store(0);
        s.largest.store(0);
        s.active.store(installHooks());
    }
    ~CAllocationWatch() { state().active.store(false); }
    CAllocationWatch(const CAllocationWatch &) = delete;
    CAllocationWatch &operator=(const CAllocationWatch &) = delete;

    static bool Available() { return installHooks(); }
    // The largest block asked for since the watch started.
    uint64_t Largest() const { return state().largest.load(); }
    // The most bytes held at once beyond those held at the start.
    uint64_t Peak() const { return uint64_t(std::max<int64_t>(0, state().peak.load())); }
    // Bytes still held beyond those held at the start (negative when more
    // was freed than allocated).
    int64_t Held() const { return state().held.load(); }

private:
    struct State
    {
        std::atomic<bool> active{false};
        std::atomic<int64_t> held{0};
        std::atomic<int64_t> peak{0};
        std::atomic<uint64_t> largest{0};
    };
    static State &state()
    {
        static State s;
        return s;
    }
#if defined(TESTSUPPORT_ALLOCATION_HOOKS)
    static void onMalloc(const volatile void *, size_t size)
    {
        State &s = state();
        if (!s.active.load(std::memory_order_relaxed))
            return;
        const int64_t now = s.held.fetch_add(int64_t(size)) + int64_t(size);
        int64_t peak = s.peak.load();
        while (now > peak && !s.peak.compare_exchange_weak(peak, now)) {
        }
        uint64_t largest = s.largest.load();
        while (size > largest && !s.largest.compare_exchange_weak(largest, size)) {
        }
    }
    static void onFree(const volatile void *p)
    {
        State &s = state();
        if (p && s.active.load(std::memory_order_relaxed))
            s.held.fetch_sub(int64_t(__sanitizer_get_allocated_size(p)));
    }
    static bool installHooks()
    {
        static const bool installed = __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree) > 0;
        return installed;
    }
#else
    static bool installHooks() { return false; }
#endif
};

} // namespace testsupport
