#include "avatar/avatar_sheet.h"
#include "avatar/cut_out_character.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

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

QString savedPhoto(const QTemporaryDir& dir, QSize size, const char* format) {
    const QString path = dir.filePath(QString::fromLatin1(format));
    photo(size).save(path, format, 90);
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

long residentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return 0;
}

// Resident memory after one cut-out (pools and plug-ins loaded) and after ten more.
void BM_TenCutOutsMemory(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = savedPhoto(dir, QSize(2000, 1500), "JPEG");
    cutOutCharacter(path, kDefaultCutOutTolerance).waitForFinished();
    const long before = residentKb();
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i)
            cutOutCharacter(path, kDefaultCutOutTolerance).waitForFinished();
    }
    state.counters["rss_before_mb"] = before / 1024.0;
    state.counters["rss_after_mb"] = residentKb() / 1024.0;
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
