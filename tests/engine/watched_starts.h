// TWatchedStarts - a thread starter for the engine that counts starts and records how many workers run.
#pragma once

#include "engine/counter.h"
#include "engine/workers.h"

#include <atomic>
#include <functional>
#include <thread>

// Each started thread first waits until the gate is open, then notes the
// counter's running count before it runs the worker. With the gate closed at
// the start and opened by the main thread's first wait, the throttle can be
// observed without any timing.
class TWatchedStarts {
public:
    explicit TWatchedStarts(TCounter& ncounter, bool open = true) : counter(ncounter), gate(open) {}

    TThreadStarter starter()
    {
        return [this](std::function<void()> body) {
            ++starts;
            return std::thread([this, body = std::move(body)] {
                while (!gate.load())
                    std::this_thread::yield();
                note();
                body();
            });
        };
    }

    // Records the current running count; call it from the main thread's wait, too.
    void note()
    {
        const int n = counter.getthreadson();
        int m = maxrunning.load();
        while (n > m && !maxrunning.compare_exchange_weak(m, n)) {
        }
    }
    void open() { gate = true; }

    std::atomic<int> starts{0};
    std::atomic<int> maxrunning{0};

private:
    TCounter& counter;
    std::atomic<bool> gate;
};
