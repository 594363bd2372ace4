// SPDX-License-Identifier: MIT
// Items streamed through worker threads, handed back in the order they were submitted.
//
// The calling thread fills a slot (FreeSlot, then Submit); workers call work(slot) on the items in
// submission order; the calling thread calls ready(slot) for each item strictly in that order, as
// soon as it and every item before it are done, then the slot is free again. At most `window`
// items are in flight, so memory stays bounded however many items pass. tick() is called on the
// calling thread at least every 100 ms while it waits. With one thread or fewer the calling thread
// does the work itself at Submit, with no hand-off between threads.
//
// GoSequential() (callable from work) makes the calling thread do every item not yet started
// itself, one at a time, when its turn comes; WaitIdle() (from ready) waits until no worker is
// busy, so that what follows runs alone. Stop() drops the items not yet started: ready is not
// called for them. work must not throw; it may write only to its own slot, which the calling
// thread may read from ready(slot) on. The workers take none of the interruption signals.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace velmora::cli {

class OrderedRun {
public:
    using Step = std::function<void(std::size_t slot)>;

    OrderedRun(unsigned threads, std::size_t window, Step work, Step ready,
               std::function<void()> tick);
    ~OrderedRun();
    OrderedRun(const OrderedRun&) = delete;
    OrderedRun& operator=(const OrderedRun&) = delete;

    // A free slot to fill, handing finished items on while it waits for one.
    std::size_t FreeSlot();
    // Hands the slot given by the last FreeSlot() to the workers.
    void Submit();
    // Waits for every submitted item and hands each on (or drops it after Stop()).
    void Finish();

    void GoSequential();
    bool Sequential();
    void WaitIdle();
    void Stop();

    // The number of slots.
    std::size_t Window() const noexcept { return states_.size(); }

private:
    enum class State : unsigned char { kFree, kQueued, kTaken, kDone };

    void Worker();
    void HandOnFirst();

    Step work_;
    Step ready_;
    std::function<void()> tick_;
    bool inline_;
    std::mutex mutex_;
    std::condition_variable queued_;  // workers wait here
    std::condition_variable changed_;  // the calling thread waits here
    std::vector<State> states_;
    std::size_t submitted_ = 0;
    std::size_t handed_ = 0;
    std::size_t next_take_ = 0;
    std::size_t busy_ = 0;
    bool sequential_ = false;
    bool stopped_ = false;
    bool closing_ = false;
    std::vector<std::jthread> pool_;
};

}  // namespace velmora::cli
