/*
 * Implements the counting semaphore on a heap-allocated sem_t held behind an opaque handle. When
 * sem_init fails the handle stays null, and Wait then returns false at once while Post does
 * nothing.
 */
#include "platform/Platform.h"

#include <semaphore.h>

#include <cerrno>
#include <ctime>

namespace tessaro::platform {

Semaphore::Semaphore() {
    auto* s = new sem_t;
    if (sem_init(s, 0, 0) == 0) {
        handle_ = s;
    } else {
        delete s;
    }
}

Semaphore::~Semaphore() {
    if (auto* s = static_cast<sem_t*>(handle_)) {
        sem_destroy(s);
        delete s;
    }
}

bool Semaphore::Valid() const { return handle_ != nullptr; }

bool Semaphore::Wait(int timeoutMs) {
    auto* s = static_cast<sem_t*>(handle_);
    if (!s) return false;
    if (timeoutMs < 0) {
        while (sem_wait(s) != 0) {
            if (errno != EINTR) return false;
        }
        return true;
    }
    // sem_timedwait takes an absolute CLOCK_REALTIME deadline, so a retry after a signal does not
    // lengthen the wait. With 1500 ms from a clock at 0.7 s past the second, the nanoseconds reach
    // 1200000000 and are carried to 2 s and 200000000 ns.
    timespec until{};
    clock_gettime(CLOCK_REALTIME, &until);
    until.tv_sec += timeoutMs / 1000;
    until.tv_nsec += static_cast<long>(timeoutMs % 1000) * 1000000L;
    if (until.tv_nsec >= 1000000000L) {
        until.tv_sec += 1;
        until.tv_nsec -= 1000000000L;
    }
    while (sem_timedwait(s, &until) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

void Semaphore::Post() {
    if (auto* s = static_cast<sem_t*>(handle_)) sem_post(s);
}

}  // namespace tessaro::platform
