/*
 * Maps whole pages with no access allowed, then opens all but the first and last for reading and
 * writing, and hands out the tail of the opened range.
 */
#include "tests/support/GuardedMemory.h"

#if defined(_WIN32)
#  include <windows.h>
#else
#  include <sys/mman.h>
#  include <unistd.h>
#endif

#include <new>

namespace tessaro::test {
namespace {

std::size_t PageSize() {
#if defined(_WIN32)
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwPageSize;
#else
    return static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
#endif
}

}  // namespace

// Layout: a guard page, the pages holding the data (the data ends at the last of them), a guard
// page.
GuardedMemory::GuardedMemory(std::size_t size) : size_(size) {
    const std::size_t page = PageSize();
    // Rounds up: with 4096-byte pages, 5000 bytes take 2 data pages, 4 pages in all; size 0 leaves
    // just the two guards.
    const std::size_t dataPages = (size + page - 1) / page;
    mapped_ = (dataPages + 2) * page;
#if defined(_WIN32)
    void* base = VirtualAlloc(nullptr, mapped_, MEM_RESERVE | MEM_COMMIT, PAGE_NOACCESS);
    if (!base) throw std::bad_alloc();
    DWORD old = 0;
    if (dataPages && !VirtualProtect(static_cast<char*>(base) + page, dataPages * page, PAGE_READWRITE, &old)) {
        // The destructor does not run when the constructor throws, so the mapping is released
        // here.
        VirtualFree(base, 0, MEM_RELEASE);
        throw std::bad_alloc();
    }
#else
    void* base = mmap(nullptr, mapped_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED) throw std::bad_alloc();
    if (dataPages && mprotect(static_cast<char*>(base) + page, dataPages * page, PROT_READ | PROT_WRITE) != 0) {
        munmap(base, mapped_);
        throw std::bad_alloc();
    }
#endif
    base_ = static_cast<std::uint8_t*>(base);
    // In that example the data starts 3192 bytes into the first data page, so its address is
    // page-aligned only when size is a multiple of the page.
    data_ = base_ + page + dataPages * page - size;
}

GuardedMemory::~GuardedMemory() {
#if defined(_WIN32)
    VirtualFree(base_, 0, MEM_RELEASE);
#else
    munmap(base_, mapped_);
#endif
}

}  // namespace tessaro::test
