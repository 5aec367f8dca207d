#include "avatar/avatar_sheet.h"
#include "avatar/cut_out_character.h"
#include "avatar/cut_out_runs.h"
#include "clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

// A shaded figure with a dark outline on a slightly noisy light background.
QImage photo(QSize size) {
    QImage picture(size, QImage::Format_RGB32);
    QRandomGenerator random(3);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const int level = 230 + random.bounded(-5, 6);
            line[x] = qRgb(level, level, level);
        }
    }
    const QRect figure(size.width() / 4, size.height() / 6, size.width() / 2,
                       size.height() * 2 / 3);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient shade(figure.topLeft(), figure.bottomRight());
    shade.setColorAt(0, QColor(240, 130, 30));
    shade.setColorAt(1, QColor(60, 40, 150));
    painter.setPen(QPen(QColor(25, 15, 30), size.width() / 150.0));
    painter.setBrush(shade);
    painter.drawEllipse(figure);
    return picture;
}

// Progressive is for JPEG; lossless for WebP, whose writer takes quality 100 for it.
enum class Encoding { Standard, Progressive, Lossless };

QString savedPhoto(const QTemporaryDir& dir, QSize size, const char* format,
                   Encoding encoding = Encoding::Standard) {
    const QString path = dir.filePath(QString::fromLatin1(format));
    QImageWriter writer(path, format);
    writer.setQuality(encoding == Encoding::Lossless ? 100 : 90);
    writer.setProgressiveScanWrite(encoding == Encoding::Progressive);
    writer.write(photo(size));
    return path;
}

void cutOut(benchmark::State& state, QSize size, const char* format) {
    QTemporaryDir dir;
    const QString path = savedPhoto(dir, size, format);
    for (auto _ : state) {
        const CutOutResult result = cutOutCharacter(path, kDefaultCutOutTolerance).result();
        if (result.dataUrl.isEmpty())
            state.SkipWithError(result.error.toStdString().c_str());
    }
}

void BM_CutOut1024Png(benchmark::State& state) {
    cutOut(state, QSize(1024, 1024), "PNG");
}
BENCHMARK(BM_CutOut1024Png)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_CutOut4000x3000Jpeg(benchmark::State& state) {
    cutOut(state, QSize(4000, 3000), "JPEG");
}
BENCHMARK(BM_CutOut4000x3000Jpeg)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

long statusKb(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toLong();
    }
    return 0;
}

// The peak of resident memory while one picture is cut out, from a peak reset just before (the
// picture's file is written first). Pictures at the largest size each kind is accepted at, and
// larger ones, which are refused.
void cutOutPeak(benchmark::State& state, QSize size, const char* format, Encoding encoding,
                bool accepted) {
    QTemporaryDir dir;
    const QString path = savedPhoto(dir, size, format, encoding);
    for (auto _ : state) {
        QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
        if (!clearRefs.open(QIODevice::WriteOnly) || clearRefs.write("5") != 1) {
            state.SkipWithError("the peak of resident memory cannot be reset here");
            return;
        }
        clearRefs.close();
        const long start = statusKb("VmRSS:");
        const CutOutResult result = cutOutCharacter(path, kDefaultCutOutTolerance).result();
        const long peak = statusKb("VmHWM:");
        if (result.dataUrl.isEmpty() == accepted)
            state.SkipWithError(
                (QStringLiteral("unexpected outcome: ") + result.error).toStdString().c_str());
        state.counters["start_mb"] = start / 1024.0;
        state.counters["peak_mb"] = peak / 1024.0;
        state.counters["rise_mb"] = (peak - start) / 1024.0;
    }
}

// 4096 × 4096 at 4 bytes a pixel is exactly the decoding budget.
BENCHMARK_CAPTURE(cutOutPeak, png4096, QSize(4096, 4096), "PNG", Encoding::Standard, true)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(cutOutPeak, png7000Refused, QSize(7000, 7000), "PNG", Encoding::Standard, false)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
// The pixel cap: 50 million.
BENCHMARK_CAPTURE(cutOutPeak, jpeg8192x6100, QSize(8192, 6100), "JPEG", Encoding::Standard, true)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
// 4:2:0 coefficients of 4000 × 4000 take 46 MiB, decoding at twice 1024 another 16 MiB.
BENCHMARK_CAPTURE(cutOutPeak, progressiveJpeg4000, QSize(4000, 4000), "JPEG",
                  Encoding::Progressive, true)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(cutOutPeak, progressiveJpeg7000Refused, QSize(7000, 7000), "JPEG",
                  Encoding::Progressive, false)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
// A lossy WebP is decoded straight at the working size: the pixel cap.
BENCHMARK_CAPTURE(cutOutPeak, webp8192x6100, QSize(8192, 6100), "WEBP", Encoding::Standard, true)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
// A lossless one is held whole while it is decoded, besides the smaller picture it gives.
BENCHMARK_CAPTURE(cutOutPeak, losslessWebp3500, QSize(3500, 3500), "WEBP", Encoding::Lossless,
                  true)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(cutOutPeak, losslessWebp7000Refused, QSize(7000, 7000), "WEBP",
                  Encoding::Lossless, false)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Twenty pictures, as an imported avatar of five stages brings them.
QMap<CutOutRuns::Slot, QString> twentyPictures(const QTemporaryDir& dir) {
    const QString path = savedPhoto(dir, QSize(1536, 1536), "PNG");
    QMap<CutOutRuns::Slot, QString> pictures;
    for (const char* stage : {"fantel", "umbrel", "nocten", "vortel", "colosel"}) {
        for (const char* pose : {"base", "blink", "mouth", "extra"})
            pictures.insert({QString::fromLatin1(stage), QString::fromLatin1(pose)}, path);
    }
    return pictures;
}

// Waits for the outcome of the run under way; its time in milliseconds.
double waitForRun(CutOutRuns& runs, QElapsedTimer& since) {
    QEventLoop loop;
    double ms = 0;
    const auto over = [&] {
        ms = static_cast<double>(since.nsecsElapsed()) / 1e6;
        loop.quit();
    };
    QObject::connect(&runs, &CutOutRuns::cutOut, &loop, over);
    QObject::connect(&runs, &CutOutRuns::failed, &loop, over);
    loop.exec();
    return ms;
}

// The cleaning slider moved ten steps, 250 ms apart, over twenty pictures: the time from the
// last step to the last run's outcome, against one undisturbed run (both from their last change,
// so both include the 150 ms pause).
void BM_TenSliderStepsOverTwentyPictures(benchmark::State& state) {
    QTemporaryDir dir;
    const QMap<CutOutRuns::Slot, QString> pictures = twentyPictures(dir);
    for (auto _ : state) {
        CutOutRuns runs(SystemClock::shared(), &cutOutCharacter);
        QElapsedTimer since;
        since.start();
        for (auto it = pictures.begin(); it != pictures.end(); ++it)
            runs.choose(it.key(), it.value());
        const double one = waitForRun(runs, since);

        for (int step = 1; step <= 10; ++step) {
            runs.setTolerance(kDefaultCutOutTolerance + step);
            if (step < 10) {
                QEventLoop pause;
                QTimer::singleShot(250, &pause, &QEventLoop::quit);
                pause.exec();
            }
        }
        since.restart();
        const double last = waitForRun(runs, since);
        state.counters["one_run_ms"] = one;
        state.counters["after_last_step_ms"] = last;
        state.counters["ratio"] = last / one;
    }
}
BENCHMARK(BM_TenSliderStepsOverTwentyPictures)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// Resident memory after one cut-out (pools and plug-ins loaded) and after ten more.
void BM_TenCutOutsMemory(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = savedPhoto(dir, QSize(2000, 1500), "JPEG");
    cutOutCharacter(path, kDefaultCutOutTolerance).waitForFinished();
    const long before = statusKb("VmRSS:");
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i)
            cutOutCharacter(path, kDefaultCutOutTolerance).waitForFinished();
    }
    state.counters["rss_before_mb"] = before / 1024.0;
    state.counters["rss_after_mb"] = statusKb("VmRSS:") / 1024.0;
}
BENCHMARK(BM_TenCutOutsMemory)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// An avatar with all four poses, each a real cut-out.
CustomAvatar fullAvatar() {
    QTemporaryDir dir;
    const QString path = savedPhoto(dir, QSize(1024, 1024), "PNG");
    const QString pose = cutOutCharacter(path, kDefaultCutOutTolerance).result().dataUrl;
    CustomAvatar avatar{QStringLiteral("Luna"), true, {}, {}};
    avatar.stages.insert(QStringLiteral("fantel"), {pose, pose, pose, pose});
    return avatar;
}

void buildSheet(benchmark::State& state, const QString& stage) {
    const CustomAvatar avatar = fullAvatar();
    QObject context;
    for (auto _ : state) {
        QEventLoop loop;
        const std::shared_ptr<PendingSheet> pending = buildAvatarSheet(avatar, stage);
        pending->whenFinished(&context, [&loop](const SheetResult&) { loop.quit(); });
        loop.exec();
        if (!pending->result().sheet)
            state.SkipWithError(pending->result().error.toStdString().c_str());
    }
}

void BM_BuildAvatarSheetFantel(benchmark::State& state) {
    buildSheet(state, QStringLiteral("fantel"));
}
BENCHMARK(BM_BuildAvatarSheetFantel)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void BM_BuildAvatarSheetColosel(benchmark::State& state) {
    buildSheet(state, QStringLiteral("colosel"));
}
BENCHMARK(BM_BuildAvatarSheetColosel)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace
