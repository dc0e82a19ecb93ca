#pragma once
// What the Google Benchmark programs share: a headless application with the
// program's defaults around the run, and durations in seconds.
#include "app/core/appcontext.h"
#include <QApplication>
#include <benchmark/benchmark.h>
#include <chrono>

namespace benchMain {

inline double seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

inline int run(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    appContext().installDefaults();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}
