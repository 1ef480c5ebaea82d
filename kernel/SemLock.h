#pragma once

#include <atomic>

namespace tessaro {
namespace platform {
class Semaphore;
}

// A lock that costs one compare-exchange when free; waiters sleep on a semaphore that is made on
// the first contention. Not re-entrant.
class SemLock {
public:
    explicit SemLock(bool timed = false) : isTimed(timed) {}
    ~SemLock();
    SemLock(const SemLock&) = delete;
    SemLock& operator=(const SemLock&) = delete;

    bool Acquire();     // waits without limit, or up to kTimeoutMs when timed; true when held
    bool TryAcquire();  // never waits
    void Release();
    bool IsHeld() const { return isLocked.load() != 0; }

    static constexpr int kTimeoutMs = 5000;

private:
    platform::Semaphore* Semaphore();

    const bool isTimed;
    int owner = 0;
    std::atomic<int> isLocked{0};
    std::atomic<platform::Semaphore*> hSemaphore{nullptr};
    std::atomic<int> waiters{0};
};

}  // namespace tessaro
