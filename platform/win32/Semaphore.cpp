/*
 * A counting semaphore over a Win32 kernel object that starts at zero: a Post lets one Wait
 * through, a negative timeout waits without limit, and without a handle Wait fails at once.
 */
#include "platform/win32/Win32.h"

#include "platform/Platform.h"

namespace tessaro::platform {

Semaphore::Semaphore() : handle_(CreateSemaphoreA(nullptr, 0, 0x7FFFFFFF, nullptr)) {}

Semaphore::~Semaphore() {
    if (handle_) CloseHandle(handle_);
}

bool Semaphore::Valid() const { return handle_ != nullptr; }

bool Semaphore::Wait(int timeoutMs) {
    if (!handle_) return false;
    const DWORD limit = timeoutMs < 0 ? INFINITE : static_cast<DWORD>(timeoutMs);
    return WaitForSingleObject(handle_, limit) == WAIT_OBJECT_0;
}

void Semaphore::Post() {
    if (handle_) ReleaseSemaphore(handle_, 1, nullptr);
}

}  // namespace tessaro::platform
