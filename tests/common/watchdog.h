#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

// Ends the test program when the call it guards has not returned in time:
// a hang fails the run instead of holding it for ever.
class Watchdog {
public:
    Watchdog(std::chrono::seconds limit, const char* what)
        : m_thread([this, limit, what] {
            std::unique_lock lock(m_mutex);
            if (!m_over.wait_for(lock, limit, [this] { return m_returned; })) {
                std::fprintf(stderr, "FAILED: %s did not return within %lld s\n", what,
                             static_cast<long long>(limit.count()));
                std::fflush(stderr);
                std::_Exit(1);
            }
        })
    {
    }
    ~Watchdog()
    {
        {
            std::lock_guard lock(m_mutex);
            m_returned = true;
        }
        m_over.notify_all();
        m_thread.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_over;
    bool m_returned = false;
    std::thread m_thread;
};
