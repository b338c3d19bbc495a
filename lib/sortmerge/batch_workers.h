#pragma once
// Worker threads that work through batches ahead of a driver going through them in order. Each
// worker has a share of its own (a part of the pool); a job's result waits until the driver
// takes it. A job a worker cannot do (it did not fit the share) is left to the driver, which
// then has the pool to itself: the workers finish the jobs they have begun and take up no more
// until the driver takes the next batch.

#include "indexdata/memory_pool.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace veldor {

// Workers the sort and the merge may use: 0 as many as the machine has cores (at most 4), 1
// none.
inline int sort_worker_threads = 0;

// The workers for `jobs` batches. More workers mean smaller shares of the pool, and more batches
// the driver must do alone.
inline std::size_t batch_worker_count(std::size_t jobs)
{
    constexpr std::size_t most_workers = 4;
    std::size_t threads = static_cast<std::size_t>(sort_worker_threads);
    if (threads == 0)
        threads = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, most_workers);
    return std::min(threads, jobs);
}

// `batches` in the order workers should take them up: the largest (by `size`) first, the others
// in their order. Started last, the largest batch would keep its worker busy long after the
// others had finished; the others in order let the driver put them in place while the workers
// are still at work.
template <typename Size>
std::vector<int> largest_first(std::vector<int> batches, Size size)
{
    const auto largest = std::max_element(batches.begin(), batches.end(),
                                          [&size](int a, int b) { return size(a) < size(b); });
    if (largest != batches.end())
        std::rotate(batches.begin(), largest, largest + 1);
    return batches;
}

// Thrown by a job when the workers are stopped under it: the job goes back to the queue.
struct BatchWorkStopped {};

template <typename Result>
class BatchWorkers {
public:
    // Does batch `batch` in share `share`; nothing when it cannot. `cancelled` is set when the
    // driver gives everything up.
    using Job = std::function<std::optional<Result>(int batch, std::size_t share,
                                                    const std::atomic<bool>& cancelled)>;

    // Starts `threads` workers (none when fewer than 2) on `batches`, taken up in their order
    // (the driver may take the results in any order).
    BatchWorkers(std::size_t threads, std::vector<int> batches, Job job)
        : threads_(threads < 2 ? 0 : threads), job_(std::move(job))
    {
        if (threads_ == 0)
            return;
        for (const int batch : batches)
            slots_.push_back(Slot{batch, State::pending, std::nullopt});
        start_workers();
    }
    ~BatchWorkers()
    {
        cancelled_ = true;
        stop_workers();
    }
    BatchWorkers(const BatchWorkers&) = delete;
    BatchWorkers& operator=(const BatchWorkers&) = delete;

    std::size_t threads() const { return threads_; }

    // The batch's result once its worker is done; `wait` is called every few milliseconds
    // while the driver waits. Nothing when the batch was not given to the workers or they
    // could not do it: the driver then does it alone.
    std::optional<Result> take(int batch, const std::function<void()>& wait)
    {
        const auto found = std::find_if(slots_.begin(), slots_.end(),
                                        [batch](const Slot& slot) { return slot.batch == batch; });
        if (found == slots_.end()) {
            stop_workers();
            return std::nullopt;
        }
        if (workers_.empty())
            start_workers();
        std::unique_lock lock(mutex_);
        while (found->state == State::pending || found->state == State::running) {
            changed_.wait_for(lock, std::chrono::milliseconds(2));
            lock.unlock();
            wait();
            lock.lock();
        }
        if (found->state == State::done) {
            std::optional<Result> result = std::move(found->result);
            found->result.reset();
            return result;
        }
        lock.unlock();
        stop_workers();
        return std::nullopt;
    }

private:
    enum class State { pending, running, done, left };
    struct Slot {
        int batch;
        State state;
        std::optional<Result> result;
    };

    void start_workers()
    {
        for (std::size_t share = 0; share < threads_; ++share)
            workers_.emplace_back([this, share] { work(share); });
    }

    void stop_workers()
    {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        for (std::thread& worker : workers_)
            worker.join();
        workers_.clear();
        stopping_ = false;
    }

    void work(std::size_t share)
    {
        for (;;) {
            Slot* slot = nullptr;
            {
                const std::lock_guard lock(mutex_);
                if (stopping_)
                    return;
                for (Slot& candidate : slots_)
                    if (candidate.state == State::pending) {
                        slot = &candidate;
                        break;
                    }
                if (slot == nullptr)
                    return;
                slot->state = State::running;
            }
            State state = State::left;
            std::optional<Result> result;
            try {
                result = job_(slot->batch, share, cancelled_);
                if (result)
                    state = State::done;
            } catch (const BatchWorkStopped&) {
                state = State::pending;
            } catch (...) {
                // Whatever went wrong (memory, a file), the driver does the batch as it would.
            }
            {
                const std::lock_guard lock(mutex_);
                slot->result = std::move(result);
                slot->state = state;
            }
            changed_.notify_all();
        }
    }

    std::size_t threads_;
    Job job_;
    std::vector<Slot> slots_;
    std::mutex mutex_;
    std::condition_variable changed_;
    // No job is taken up any more (the ones begun are finished).
    bool stopping_ = false;
    // The jobs begun are given up too.
    std::atomic<bool> cancelled_ = false;
    std::vector<std::thread> workers_;
    // Every way out stops the workers before their shares of the pool go: the destructor when
    // the driver's stack unwinds, and this guard when the pool is freed first (a program ending
    // on a failure frees it before unwinding).
    PoolWorkGuard pool_work_{[this] {
        cancelled_ = true;
        stop_workers();
    }};
};

}  // namespace veldor
