#pragma once
// What the benchmark programs share: a headless application with the
// program's defaults around the run, and durations in seconds.
#include "app/core/appcontext.h"
#include "app/dialogs/ui/windowservices.h"
#include <QApplication>
#include <benchmark/benchmark.h>
#include <chrono>

namespace benchMain {

inline double seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// Offscreen, unless the caller names a platform; before the application is made.
inline void headless()
{
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

inline int run(int argc, char** argv)
{
    headless();
    QApplication app(argc, argv);
    installWindowServices();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}
