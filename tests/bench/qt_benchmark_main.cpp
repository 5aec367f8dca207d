// The entry point of every benchmark: a Qt application for timers, threads and images (with
// widgets for the benchmarks that draw them), then Google Benchmark's own run.
#ifdef CHISPIN_BENCH_WIDGETS
#include <QApplication>
using Application = QApplication;
#else
#include <QCoreApplication>
using Application = QCoreApplication;
#endif

#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
