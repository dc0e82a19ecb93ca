#include "app/util/pause.h"
#include <algorithm>
#include <chrono>
#include <thread>

void Pause(qint32 seconds)
{
    // A steady clock, so a change of the wall clock (or midnight) cannot
    // shorten or stretch the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(std::max(seconds, 0));
    while (std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_until(deadline);
}
