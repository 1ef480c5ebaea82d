// Host memory that ends (and begins) at a page no access is allowed to: a read or write past
// either end faults at once instead of passing unseen.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tessaro::test {

class GuardedMemory {
public:
    // `size` bytes whose last byte is followed by an inaccessible page (and preceded by one).
    explicit GuardedMemory(std::size_t size);
    ~GuardedMemory();
    GuardedMemory(const GuardedMemory&) = delete;
    GuardedMemory& operator=(const GuardedMemory&) = delete;

    std::uint8_t* data() { return data_; }
    std::size_t size() const { return size_; }

private:
    std::uint8_t* base_ = nullptr;
    std::size_t mapped_ = 0;
    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace tessaro::test
