#pragma once
// The clocks a paired benchmark judges by. Work done in this thread (SQLite
// runs inside the program) is judged by the processor time the thread used,
// which other programs busy on a shared machine leave as it is; work that
// may wait for another thread of the program by the time on the wall less
// what the thread waited for a processor; work a server does by the time on
// the wall, over many alternating rounds, by the median.
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace benchClock {

// The processor time this thread has used, in milliseconds.
inline double threadCpuMs()
{
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

inline double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// How long this thread has been ready to run while other threads held the
// processors, in milliseconds (the scheduler's count; 0 where it keeps none).
inline double threadQueuedMs()
{
    std::FILE* f = std::fopen("/proc/thread-self/schedstat", "r");
    if (!f)
        return 0;
    unsigned long long ran = 0;
    unsigned long long queued = 0;
    const bool read = std::fscanf(f, "%llu %llu", &ran, &queued) == 2;
    std::fclose(f);
    return read ? queued / 1e6 : 0;
}

// The clocks around one piece of work, in milliseconds: on the wall, the
// thread's processor time, and the wall less the thread's wait for a
// processor (its own time: working, or waiting for a lock or a read).
struct Lap {
    double wall = 0;
    double cpu = 0;
    double own = 0;
};
template <typename Fn>
Lap lap(Fn&& fn)
{
    const double queued = threadQueuedMs();
    QElapsedTimer t;
    t.start();
    const double cpu = threadCpuMs();
    fn();
    const double wall = t.nsecsElapsed() / 1e6;
    const double cpuUsed = threadCpuMs() - cpu;
    return {wall, cpuUsed, wall - (threadQueuedMs() - queued)};
}

}
