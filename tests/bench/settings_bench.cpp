#include "avatar/custom_avatar.h"
#include "avatar/evolution_stages.h"
#include "avatar/image_data_url.h"
#include "settings/settings_store.h"

#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A pose as the avatar editor stores it: a 128 x 128 picture of noise, which compresses as badly
// as a photo, as a PNG data URL.
QString noisyPose(quint32 seed) {
    QImage image(128, 128, QImage::Format_ARGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = random.generate() | 0xff000000u;
    }
    return imageDataUrl(image, "png", -1, nullptr);
}

// A settings file that holds a custom avatar of five stages, four poses each.
struct StoreWithAvatar {
    StoreWithAvatar() {
        CustomAvatar avatar;
        avatar.name = QStringLiteral("Bench");
        quint32 seed = 1;
        for (const QStringView stage : kEvolutionStageKeys)
            avatar.stages.insert(stage.toString(), {noisyPose(seed++), noisyPose(seed++),
                                                    noisyPose(seed++), noisyPose(seed++)});
        store.writeSetting(SettingKeys::customAvatar, toJson(avatar));
    }

    QTemporaryDir dir;
    SettingsStore store{dir.filePath(QStringLiteral("settings.json"))};
};

// A setting that changes: the whole file, avatar included, is written again.
void BM_ChangedSettingWithAStoredAvatar(benchmark::State& state) {
    StoreWithAvatar rig;
    int size = 100;
    for (auto _ : state) {
        size = size == 100 ? 110 : 100;
        benchmark::DoNotOptimize(rig.store.writeSetting(SettingKeys::mascotSize, size));
    }
    state.counters["file_bytes"] =
        static_cast<double>(QFileInfo(rig.store.filePath()).size());
}
BENCHMARK(BM_ChangedSettingWithAStoredAvatar)->Unit(benchmark::kMillisecond);

// The same value once more: nothing is written.
void BM_UnchangedSettingWithAStoredAvatar(benchmark::State& state) {
    StoreWithAvatar rig;
    rig.store.writeSetting(SettingKeys::mascotSize, 120);
    for (auto _ : state)
        benchmark::DoNotOptimize(rig.store.writeSetting(SettingKeys::mascotSize, 120));
}
BENCHMARK(BM_UnchangedSettingWithAStoredAvatar)->Unit(benchmark::kMicrosecond);

}  // namespace
