/*
 * Checks that a held lock turns away TryAcquire, makes Acquire wait, and lets a waiter through
 * after Release. Each successful acquisition is paired with one release.
 */
#include "kernel/SemLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace tessaro {
namespace {

TEST(SemLock, TryAcquireFailsWhileHeldAndSucceedsAfterRelease) {
    SemLock lock;
    ASSERT_TRUE(lock.Acquire());
    EXPECT_TRUE(lock.IsHeld());
    EXPECT_FALSE(lock.TryAcquire());
    lock.Release();
    EXPECT_TRUE(lock.TryAcquire());
    lock.Release();
    EXPECT_FALSE(lock.IsHeld());
}

// Unsynchronised increments under the lock from two threads lose nothing.
TEST(SemLock, SerialisesTwoThreads) {
    SemLock lock;
    long counter = 0;
    auto work = [&] {
        for (int i = 0; i < 20000; ++i) {
            ASSERT_TRUE(lock.Acquire());
            const long seen = counter;
            // Yielding between the read and the write invites the other thread in; any overlap
            // would lose increments and leave less than 2 x 20000.
            if (i % 97 == 0) std::this_thread::yield();
            counter = seen + 1;
            lock.Release();
        }
    };
    std::thread a(work), b(work);
    a.join();
    b.join();
    EXPECT_EQ(40000, counter);
}

TEST(SemLock, WaiterIsWokenByRelease) {
    SemLock lock;
    ASSERT_TRUE(lock.Acquire());
    std::atomic<bool> got{false};
    std::thread waiter([&] {
        got = lock.Acquire();
        lock.Release();
    });
    // A waiter that starts late also leaves got false, so slow scheduling cannot fail the next
    // check.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(got.load());
    lock.Release();
    waiter.join();
    EXPECT_TRUE(got.load());
}

}  // namespace
}  // namespace tessaro
