// Work of one band shared out among the module's worker threads and the calling thread, each
// item finished on the calling thread in the order of the items: coded groups of block rows
// are coded side by side and still sent one after the other.
#pragma once

#include <cstddef>
#include <functional>

// The items run at once at most: one for each worker thread and the caller. The workers are
// one fewer than the processors (at most 7), or than the number QD5293_CODING_THREADS names;
// with a single coding thread everything runs on the caller's.
size_t OrderedWorkWidth();

// Runs work(i, slot) for every i in [0, count) on any thread, and finish(i, slot) for each on
// the calling thread, in order of i, once work(i) and every finish before it are done. Item i
// uses slot i % slots, which is free again once finish(i) has returned: at most `slots` items
// are between their start and their finish. work and finish return false to stop: no further
// item starts, the items before a failed one are still finished, and RunInOrder returns false
// once the items under way are done. One run at a time: a second caller waits for the first.
bool RunInOrder(size_t count, size_t slots, const std::function<bool(size_t, size_t)>& work,
                const std::function<bool(size_t, size_t)>& finish);
