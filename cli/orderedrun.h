// Work spread over threads, results handed back in order.
//
// RunInOrder calls work(i) for every i from 0 to count - 1 on `threads` worker threads (at most
// count; with one thread or fewer the calling thread does the work itself), taking the items in
// increasing order. On the calling thread it calls
// ready(i) for i = 0, 1, 2, ... strictly in that order, each as soon as item i and every item
// before it are done, and tick(finished) after each round of ready calls and at least every
// 100 ms while it waits. work must not throw; it may write only to item i's own data, which the
// calling thread may read from ready(i) on.
#pragma once

#include <cstddef>
#include <functional>

namespace velmora::cli {

void RunInOrder(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& work,
                const std::function<void(std::size_t)>& ready,
                const std::function<void(std::size_t)>& tick);

}  // namespace velmora::cli
