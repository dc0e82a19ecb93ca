// Encodes 100,000 EAN-13 and 100,000 Code 128 symbols, and has the reference
// encoder zint do the same inputs from a file in one batch run, for comparison.
#include "templates/barcode/clsbarcode.h"
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>

namespace {

// The number of symbols each benchmark encodes per iteration; record divides it by the elapsed
// time, and runZint requires zint's output to hold exactly this many lines.
constexpr int kSymbols = 100000;

// The inputs both sides encode, so our encoder and zint see identical strings.
struct Inputs {
    QStringList ean13;      // twelve digits
    QStringList code128;    // text; ours gets the set B start character in front
    Inputs()
    {
        // A fixed seed gives the same inputs on every run, so rates from different runs can be
        // compared.
        QRandomGenerator rng(20260315);
        for (int i = 0; i < kSymbols; ++i) {
            // bounded(10^12) yields 0 to 999,999,999,999, and the zero padding makes it twelve
            // digits; for example 42 becomes "000000000042".
            ean13 << QStringLiteral("%1").arg(rng.bounded(Q_INT64_C(1000000000000)), 12, 10, QLatin1Char('0'));
            QString lot;
            for (int k = 0; k < 3; ++k)
                lot += QChar(u'A' + rng.bounded(8));
            // Yields text such as "ZRV-004217 lot BAH": a six-digit zero-padded number and then
            // the three letters.
            code128 << QStringLiteral("ZRV-%1 lot %2").arg(rng.bounded(1000000), 6, 10, QLatin1Char('0')).arg(lot);
        }
    }
};

// The inputs are built on the first call and kept. main calls this before any benchmark runs, so
// building 200,000 strings falls outside every timing.
const Inputs& inputs()
{
    static const Inputs in;
    return in;
}

// Best rate seen per benchmark, in symbols per second.
std::map<std::string, double>& rates()
{
    static std::map<std::string, double> r;
    return r;
}

// Keeps the best rate per name in symbols per second. For example, 100,000 symbols in 0.25 s gives
// 400,000. rates()[name] starts at 0, so the first positive rate always replaces it. A zero
// duration is dropped to avoid dividing by zero.
void record(const std::string& name, std::chrono::steady_clock::duration d)
{
    const double seconds = std::chrono::duration<double>(d).count();
    if (seconds <= 0)
        return;
    const double rate = kSymbols / seconds;
    double& best = rates()[name];
    if (rate > best)
        best = rate;
}

void BM_OursEan13(benchmark::State& state)
{
    const QStringList& data = inputs().ean13;
    // Each iteration is also timed by hand, so the summary table in main can show the best single
    // iteration.
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        qsizetype total = 0;
        for (const QString& d : data) {
            // A fresh encoder for every symbol, so its construction is counted once per symbol.
            clsBarCode bc;
            total += bc.BarEncode(d, clsBarCode::Ean13, true, false).size();
        }
        // Summing the result sizes and passing the total here stops the compiler from dropping
        // encode calls whose results are otherwise unused.
        benchmark::DoNotOptimize(total);
        record("EAN-13 ours", std::chrono::steady_clock::now() - t0);
    }
    // Lets Google Benchmark report items per second next to the hand-kept rates.
    state.SetItemsProcessed(state.iterations() * kSymbols);
}

void BM_OursCode128(benchmark::State& state)
{
    // The prefixed copies are built once, before the timed loop, so string building is not
    // counted.
    QStringList data;
    for (const QString& d : inputs().code128)
        data << QChar(204) + d;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        qsizetype total = 0;
        for (const QString& d : data) {
            clsBarCode bc;
            total += bc.BarEncode(d, clsBarCode::Code128, true, false).size();
        }
        benchmark::DoNotOptimize(total);
        record("Code 128 ours", std::chrono::steady_clock::now() - t0);
    }
    state.SetItemsProcessed(state.iterations() * kSymbols);
}

// zint --batch --dump over a file of the same inputs, one symbol a line.
void runZint(benchmark::State& state, const char* symbology, const QStringList& data, const std::string& name)
{
    // When zint is not on the path, the benchmark is skipped, its rate stays 0, and main prints a
    // ratio of 0 for that row.
    if (QStandardPaths::findExecutable(QStringLiteral("zint")).isEmpty()) {
        state.SkipWithError("zint is not installed");
        return;
    }
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("inputs.txt"));
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly)) {
        state.SkipWithError("cannot write the input file");
        return;
    }
    // One input per line, as Latin-1, plus a final newline so the last line is complete. The
    // inputs contain only ASCII characters.
    f.write(data.join(u'\n').toLatin1());
    f.write("\n");
    f.close();
    const QStringList args{QStringLiteral("--barcode=") + QLatin1String(symbology), QStringLiteral("--notext"),
                           QStringLiteral("--dump"), QStringLiteral("--batch"), QStringLiteral("-i"), file};
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        // Process start-up falls inside the timing, so zint's launch cost is spread over its one
        // batch.
        QProcess p;
        p.start(QStringLiteral("zint"), args);
        QByteArray out;
        p.waitForStarted();
        // Reading while zint runs keeps the pipe from filling up and stalling it. Each wait lasts
        // at most one second.
        while (p.state() != QProcess::NotRunning) {
            p.waitForReadyRead(1000);
            out += p.readAllStandardOutput();
        }
        // Picks up any output that arrived after the last read and before the process exited.
        out += p.readAllStandardOutput();
        const auto elapsed = std::chrono::steady_clock::now() - t0;
        // A line count other than kSymbols means the output does not match the work, so the
        // benchmark is skipped instead of recording a rate.
        if (out.count('\n') != kSymbols) {
            state.SkipWithError("zint gave a different number of symbols");
            return;
        }
        record(name, elapsed);
    }
    state.SetItemsProcessed(state.iterations() * kSymbols);
}

// These names must be the kind plus " zint", because main looks the rates up under exactly those
// keys.
void BM_ZintEan13(benchmark::State& state) { runZint(state, "EANX", inputs().ean13, "EAN-13 zint"); }
void BM_ZintCode128(benchmark::State& state) { runZint(state, "CODE128", inputs().code128, "Code 128 zint"); }

// Real time is used because zint's work happens in another process, whose processor time this
// thread's clock would not see.
BENCHMARK(BM_OursEan13)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ZintEan13)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OursCode128)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ZintCode128)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    inputs();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // A rate that was never recorded reads as 0. The ratio is ours divided by zint, so above 1
    // means ours is faster, and it prints as 0 when zint has no rate.
    std::printf("\n%-10s %18s %18s %8s\n", "symbology", "ours (symbols/s)", "zint (symbols/s)", "ratio");
    for (const char* kind : {"EAN-13", "Code 128"}) {
        const double ours = rates()[std::string(kind) + " ours"];
        const double zint = rates()[std::string(kind) + " zint"];
        std::printf("%-10s %18.0f %18.0f %8.2f\n", kind, ours, zint, zint > 0 ? ours / zint : 0.0);
    }
    return 0;
}
