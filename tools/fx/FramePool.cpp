/*
 * Passes a fixed set of slots round between three parties: one thread reads frames into free
 * slots, the workers process queued ones, and the calling thread writes the results in input order
 * and frees the slots. One mutex guards the bookkeeping, while frame bytes are handled outside it
 * by whichever thread holds the slot. Two limits decide where the output ends: readEnd_, set when
 * the reader leaves its loop, and failAt_, the lowest frame charged with a failure. Once writing
 * is over, the remaining threads are stopped and joined.
 */
#include "tools/fx/FramePool.h"

#include <condition_variable>
#include <exception>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

namespace tessaro::fx {
namespace {

// As a limit it lies beyond every frame number, so comparisons with failAt_ and readEnd_ stay
// false until one is set.
constexpr long long kNone = std::numeric_limits<long long>::max();

// Slot numbers first in first out, in room for every slot: pushing and popping never allocate.
class SlotRing {
public:
    explicit SlotRing(std::size_t capacity) : ring_(capacity) {}
    bool empty() const { return count_ == 0; }
    std::size_t front() const { return ring_[head_]; }
    void pop_front() {
        head_ = (head_ + 1) % ring_.size();
        --count_;
    }
    // With room for 4, head 3 and count 2, the slot goes to place (3 + 2) % 4 = 1. Nothing checks
    // for a full ring: a slot is queued at most once at a time, so there is room.
    void push_back(std::size_t slot) { ring_[(head_ + count_++) % ring_.size()] = slot; }

private:
    std::vector<std::size_t> ring_;
    std::size_t head_ = 0;
    std::size_t count_ = 0;
};

// The buffers belong to the thread that took the slot from a queue, or to the writer once `done`
// is set; `index` and `done` are touched only under the mutex.
struct Slot {
    std::vector<std::uint8_t> in, out;
    long long index = -1;  // the frame it holds, -1 when free
    bool done = false;     // its result is ready (or not wanted)
};

class Pool {
public:
    explicit Pool(const FrameJob& job)
        : job_(job), slots_(Slots(job)), free_(slots_.size()), todo_(slots_.size()) {
        for (std::size_t i = 0; i < slots_.size(); ++i) {
            slots_[i].in.resize(job.inBytes);
            slots_[i].out.resize(job.outBytes);
            free_.push_back(i);
        }
    }

    long long Run() {
        std::vector<std::thread> threads;
        threads.emplace_back([this] { Read(); });
        for (int w = 0; w < job_.jobs; ++w) threads.emplace_back([this, w] { Work(w); });
        Write();
        {
            // Frames still queued no longer matter, so idle threads must be told to leave before
            // the joins. After the joins error_ can be read without the lock.
            std::lock_guard lock(mutex_);
            stopped_ = true;
        }
        changed_.notify_all();
        for (std::thread& t : threads) t.join();
        if (error_) std::rethrow_exception(error_);
        return written_;
    }

private:
    // One frame being read, one being written, one per worker and one spare for a worker that
    // finishes before the frame ahead of it.
    static std::size_t Slots(const FrameJob& job) { return static_cast<std::size_t>(job.jobs) + 3; }

    // Frames from `index` on are not written; the first failure in input order is the one kept.
    void Fail(long long index, std::exception_ptr error) {
        bool first = false;
        {
            std::lock_guard lock(mutex_);
            // If frame 7 fails and then frame 5, the error of frame 5 replaces the other, but
            // cancel is not called again.
            if (index < failAt_) {
                failAt_ = index;
                error_ = error;
            }
            first = !cancelled_;
            cancelled_ = true;
        }
        changed_.notify_all();
        if (first && job_.cancel) job_.cancel();
    }

    void Read() {
        long long index = 0;
        for (;;) {
            std::size_t slot;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] { return cancelled_ || stopped_ || !free_.empty(); });
                if (cancelled_ || stopped_) break;
                slot = free_.front();
                free_.pop_front();
            }
            // Stays false when the read throws, so a failure hands the slot back just as the end
            // of the input does.
            bool more = false;
            try {
                more = job_.read(slots_[slot].in.data());
            } catch (...) {
                Fail(index, std::current_exception());
            }
            std::lock_guard lock(mutex_);
            if (!more) {
                free_.push_back(slot);
                break;
            }
            slots_[slot].index = index++;
            todo_.push_back(slot);
            changed_.notify_all();
        }
        {
            // Needed on every way out of the loop: workers with an empty queue and the writer both
            // wait for this number.
            std::lock_guard lock(mutex_);
            readEnd_ = index;
        }
        changed_.notify_all();
    }

    void Work(int worker) {
        std::unique_ptr<FrameWorker> w;
        try {
            w = job_.makeWorker(worker);
        } catch (...) {
            long long next;
            {
                // No frame is to blame for a worker that cannot start, so the failure is charged
                // to the next one due for writing.
                std::lock_guard lock(mutex_);
                next = written_;
            }
            Fail(next, std::current_exception());
            return;
        }
        for (;;) {
            std::size_t slot;
            long long index;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] { return stopped_ || !todo_.empty() || readEnd_ != kNone; });
                if (stopped_ || todo_.empty()) break;
                slot = todo_.front();
                todo_.pop_front();
                index = slots_[slot].index;
                if (index >= failAt_) {  // never written: skip the work
                    slots_[slot].done = true;
                    // Needs no notification: the writer stops at failAt_ and never waits for this
                    // frame.
                    continue;
                }
            }
            try {
                w->Process(index, slots_[slot].in.data(), slots_[slot].out.data());
            } catch (...) {
                Fail(index, std::current_exception());
            }
            {
                std::lock_guard lock(mutex_);
                slots_[slot].done = true;
            }
            changed_.notify_all();
        }
    }

    // Call with the mutex held. Free slots have index -1 and so never match.
    Slot* Ready(long long index) {
        for (Slot& s : slots_) {
            if (s.index == index && s.done) return &s;
        }
        return nullptr;
    }

    void Write() {
        for (;;) {
            Slot* slot = nullptr;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] {
                    return written_ >= failAt_ || written_ >= readEnd_ || Ready(written_) != nullptr;
                });
                // Past failAt_ is possible, not just at it: a worker that fails to start may name
                // the very frame being written at that moment.
                if (written_ >= failAt_ || written_ >= readEnd_) return;
                slot = Ready(written_);
            }
            try {
                job_.write(slot->out.data());
            } catch (...) {
                Fail(written_, std::current_exception());
                return;
            }
            {
                std::lock_guard lock(mutex_);
                slot->index = -1;
                slot->done = false;
                free_.push_back(static_cast<std::size_t>(slot - slots_.data()));
                ++written_;
            }
            changed_.notify_all();
        }
    }

    const FrameJob& job_;
    std::vector<Slot> slots_;
    std::mutex mutex_;
    std::condition_variable changed_;
    // Declared after slots_, whose size sets their capacity during construction.
    SlotRing free_, todo_;
    long long readEnd_ = kNone;  // frames read, once the input has ended
    long long written_ = 0;
    long long failAt_ = kNone;
    std::exception_ptr error_;
    bool cancelled_ = false;
    bool stopped_ = false;
};

}  // namespace

// The copy lets a count below 1 become 1, since no frame would get done without a worker. It is
// declared before the pool, which keeps only a reference to it.
long long RunFrames(const FrameJob& job) {
    FrameJob checked = job;
    if (checked.jobs < 1) checked.jobs = 1;
    Pool pool(checked);
    return pool.Run();
}

}  // namespace tessaro::fx
