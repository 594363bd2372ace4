#include "cli/orderedrun.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace velmora::cli {

void RunInOrder(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& work,
                const std::function<void(std::size_t)>& ready,
                const std::function<void(std::size_t)>& tick)
{
    if (threads <= 1) {
        // One worker: the calling thread does the work itself, with no hand-off between threads.
        for (std::size_t i = 0; i < count; ++i) {
            work(i);
            ready(i);
            tick(i + 1);
        }
        return;
    }
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<char> done(count, 0);
    std::size_t finished = 0;
    std::size_t awaited = 0;  // the item the calling thread waits for
    std::atomic<std::size_t> next{0};

    const auto worker = [&] {
        for (std::size_t i = next.fetch_add(1); i < count; i = next.fetch_add(1)) {
            work(i);
            bool wake = false;
            {
                const std::lock_guard lock(mutex);
                done[i] = 1;
                ++finished;
                wake = i == awaited;
            }
            if (wake)  // the others are handed on with it, or at the next 100 ms tick
                changed.notify_one();
        }
    };
    const std::size_t workers = std::clamp<std::size_t>(threads, 1, std::max<std::size_t>(count, 1));
    std::vector<std::jthread> pool;  // joined on the way out, also when ready() throws
    for (std::size_t t = 0; t < workers && count > 0; ++t)
        pool.emplace_back(worker);

    std::size_t handed = 0;
    while (handed < count) {
        std::size_t ready_end = handed;
        std::size_t finished_now = 0;
        {
            std::unique_lock lock(mutex);
            awaited = handed;
            changed.wait_for(lock, std::chrono::milliseconds(100), [&] { return done[handed] != 0; });
            while (ready_end < count && done[ready_end] != 0)
                ++ready_end;
            finished_now = finished;
        }
        for (; handed < ready_end; ++handed)
            ready(handed);
        tick(finished_now);
    }
}

}  // namespace velmora::cli
