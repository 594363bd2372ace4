// SPDX-License-Identifier: MIT
#include "faces/cli/orderedrun.h"

#include <algorithm>
#include <chrono>

#include "system/interruption.h"

namespace velmora::cli {

// Passes items from the calling thread to a pool of workers and back through a ring of slots,
// keeping submission order. The counters submitted_, next_take_ and handed_ only grow, and each
// one modulo the ring size names a slot. With a pool, mutex_ guards the slot states that the
// threads share. The caller pairs each Submit with a FreeSlot before it, and calls Finish to
// receive the last items.
OrderedRun::OrderedRun(unsigned threads, std::size_t window, Step work, Step ready,
                       std::function<void()> tick)
    : work_(std::move(work)), ready_(std::move(ready)), tick_(std::move(tick)),
      inline_(threads <= 1), states_(inline_ ? 1 : std::max<std::size_t>(window, 1), State::kFree)
{
    if (inline_)
        return;
    const SignalsBlocked blocked;  // the workers inherit the blocked signals
    const std::size_t workers = std::min<std::size_t>(threads, states_.size());
    for (std::size_t i = 0; i < workers; ++i)
        pool_.emplace_back([this] { Worker(); });
}

OrderedRun::~OrderedRun()
{
    {
        const std::lock_guard lock(mutex_);
        closing_ = true;
    }
    // closing_ is already set under the lock, so a woken worker sees it and leaves, even with
    // items still queued.
    queued_.notify_all();
    pool_.clear();  // joins
}

void OrderedRun::Worker()
{
    std::unique_lock lock(mutex_);
    while (true) {
        queued_.wait(lock, [&] {
            return closing_ || (!sequential_ && !stopped_ && next_take_ < submitted_);
        });
        if (closing_)
            return;
        const std::size_t slot = next_take_++ % states_.size();
        states_[slot] = State::kTaken;
        ++busy_;
        lock.unlock();
        work_(slot);
        lock.lock();
        states_[slot] = State::kDone;
        --busy_;
        changed_.notify_one();
    }
}

void OrderedRun::HandOnFirst()
{
    const std::size_t slot = handed_ % states_.size();
    std::unique_lock lock(mutex_);
    while (true) {
        const State state = states_[slot];
        if (state == State::kDone)
            break;
        // Workers take nothing once sequential_ or stopped_ is set, so an item still queued would
        // wait forever unless it is run or dropped here.
        if (state == State::kQueued && next_take_ <= handed_ && (sequential_ || stopped_)) {
            next_take_ = handed_ + 1;
            if (stopped_) {  // dropped
                states_[slot] = State::kFree;
                ++handed_;
                return;
            }
            states_[slot] = State::kTaken;
            lock.unlock();
            work_(slot);
            lock.lock();
            states_[slot] = State::kDone;
            break;
        }
        // GoSequential and Stop notify no one, so the timeout is also what makes the loop look at
        // their flags again.
        if (!changed_.wait_for(lock, std::chrono::milliseconds(100),
                               [&] { return states_[slot] == State::kDone; })) {
            lock.unlock();
            tick_();
            lock.lock();
        }
    }
    lock.unlock();
    // Runs unlocked because WaitIdle, which ready_ may call, takes mutex_ itself.
    ready_(slot);
    lock.lock();
    states_[slot] = State::kFree;
    ++handed_;
    lock.unlock();
    tick_();
}

std::size_t OrderedRun::FreeSlot()
{
    // With 4 slots, 6 items submitted and 2 handed on, the ring is full; handing on item 2 frees
    // slot 2, which is 6 % 4.
    while (submitted_ - handed_ == states_.size())
        HandOnFirst();
    return submitted_ % states_.size();
}

void OrderedRun::Submit()
{
    const std::size_t slot = submitted_ % states_.size();
    if (inline_) {
        ++submitted_;
        if (stopped_) {
            ++handed_;
            return;
        }
        work_(slot);
        ready_(slot);
        ++handed_;
        tick_();
        return;
    }
    {
        const std::lock_guard lock(mutex_);
        states_[slot] = State::kQueued;
        ++submitted_;
    }
    queued_.notify_one();
}

void OrderedRun::Finish()
{
    while (handed_ < submitted_)
        HandOnFirst();
}

void OrderedRun::GoSequential()
{
    const std::lock_guard lock(mutex_);
    sequential_ = true;
}

bool OrderedRun::Sequential()
{
    const std::lock_guard lock(mutex_);
    return sequential_;
}

void OrderedRun::Stop()
{
    const std::lock_guard lock(mutex_);
    stopped_ = true;
}

void OrderedRun::WaitIdle()
{
    std::unique_lock lock(mutex_);
    // Without GoSequential or Stop before it, workers keep taking queued items and this can wait
    // much longer.
    while (busy_ > 0)
        changed_.wait_for(lock, std::chrono::milliseconds(100));
}

}  // namespace velmora::cli
