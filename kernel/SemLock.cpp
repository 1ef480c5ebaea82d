/*
 * An atomic flag decides who holds the lock, while a semaphore, created on first contention,
 * merely wakes waiters to compete for the flag again.
 */
#include "kernel/SemLock.h"

#include "platform/Platform.h"

#include <chrono>

namespace tessaro {

SemLock::~SemLock() { delete hSemaphore.load(); }

platform::Semaphore* SemLock::Semaphore() {
    platform::Semaphore* s = hSemaphore.load();
    if (s) return s;
    auto* made = new platform::Semaphore;
    // A failed exchange loads the winner's pointer into s, so racing callers share one semaphore.
    if (hSemaphore.compare_exchange_strong(s, made)) return made;
    delete made;  // another waiter installed one first
    return s;
}

bool SemLock::TryAcquire() {
    int expected = 0;
    if (!isLocked.compare_exchange_strong(expected, 1)) return false;
    owner = 0;
    return true;
}

// Not recursive: a holder calling again waits like any other caller.
bool SemLock::Acquire() {
    if (TryAcquire()) return true;
    platform::Semaphore* sem = Semaphore();
    const auto start = std::chrono::steady_clock::now();
    // Registered before the compare-exchange, so a release that follows a failed attempt
    // always sees this waiter and posts.
    waiters.fetch_add(1);
    bool held = false;
    for (;;) {
        if (TryAcquire()) {
            held = true;
            break;
        }
        int wait = -1;
        if (isTimed) {
            const auto used = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - start).count();
            if (used >= kTimeoutMs) break;
            // A wakeup that loses the race waits only for the time left, not a fresh kTimeoutMs.
            wait = kTimeoutMs - static_cast<int>(used);
        }
        if (!sem->Wait(wait) && !sem->Valid()) break;
    }
    waiters.fetch_sub(1);
    return held;
}

void SemLock::Release() {
    int expected = 1;
    isLocked.compare_exchange_strong(expected, 0);
    // Read after the flag is cleared; in the reverse order a waiter registering in between could
    // sleep without a post.
    if (waiters.load() > 0) Semaphore()->Post();
}

}  // namespace tessaro
