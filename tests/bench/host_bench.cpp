/*
 * Times host work that needs no window: the click-through decision for a moving pointer, and
 * commands sent through a CommandBridge built for each benchmark. Inputs are prepared ahead of
 * each timed loop, so the loops hold little besides the call under test. Results go to
 * DoNotOptimize, which keeps the compiler from dropping the work.
 */
#include "click_through.h"
#include "command_bridge.h"
#include "hit_regions.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>

#include <benchmark/benchmark.h>

namespace {

// One poller cycle's decision with the pointer near the window and a handful of rectangles.
void BM_ClickThroughDecision(benchmark::State& state) {
    const GeometrySnapshot window{1000, 500, 516, 702, 1.5};
    HitRegions::Snapshot regions;
    // Neighbours start 10 apart but are 100 wide, so they overlap; with 20 of them the last starts
    // at 190.
    for (int i = 0; i < state.range(0); ++i)
        regions.rects.append(Rect{10.0 * i, 20, 100, 50});
    regions.ratio = 1.5;
    double x = 1000;
    for (auto _ : state) {
        // Sweeps x in steps of 1 so that the decision's input varies: the first pass uses 1001,
        // and after 1501 it wraps to 1000.
        x = x > 1500 ? 1000 : x + 1;
        benchmark::DoNotOptimize(click_through::decide(QPointF(x, 700), window, regions));
    }
}
// The argument is the number of rectangles, which shows how the cost grows with the list.
BENCHMARK(BM_ClickThroughDecision)->Arg(1)->Arg(5)->Arg(20);

// A full round through the dispatcher: lookup, typed conversion of a rectangle list, handler.
void BM_DispatchSetHitRegions(benchmark::State& state) {
    CommandBridge bridge;
    HitRegions regions;
    registerHitRegionsCommand(bridge, regions);
    QJsonArray rects;
    for (int i = 0; i < 4; ++i)
        rects.append(QJsonObject{{QStringLiteral("x"), 70},
                                 {QStringLiteral("y"), 6},
                                 {QStringLiteral("w"), 204},
                                 {QStringLiteral("h"), 308}});
    const QJsonObject arguments{{QStringLiteral("regions"), rects},
                                {QStringLiteral("ratio"), 1.25}};
    const QString name = QStringLiteral("set_hit_regions");
    for (auto _ : state)
        bridge.invoke(name, arguments,
                      [](const CommandResult& r) { benchmark::DoNotOptimize(r.isError()); });
}
BENCHMARK(BM_DispatchSetHitRegions);

// A delay of 1.5 has no exact quint64 form, while the id matches its QString argument, so only the
// second argument is at odds with the declaration.
void BM_DispatchRefusal(benchmark::State& state) {
    CommandBridge bridge;
    bridge.addCommand(
        QStringLiteral("set_alarm"),
        {Argument<QString>{QStringLiteral("id")}, Argument<quint64>{QStringLiteral("delayMs")}},
        [](const CommandArguments&) { return CommandResult::value(); });
    const QJsonObject arguments{{QStringLiteral("id"), QStringLiteral("water")},
                                {QStringLiteral("delayMs"), 1.5}};
    const QString name = QStringLiteral("set_alarm");
    for (auto _ : state)
        bridge.invoke(name, arguments,
                      [](const CommandResult& r) { benchmark::DoNotOptimize(r.isError()); });
}
BENCHMARK(BM_DispatchRefusal);

}  // namespace
