#include "companion/messages.h"
#include "companion/speech_text.h"
#include "settings/settings_store.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Choosing and filling one of the user's three lines, as every message bubble does; the lines
// and names are read from the settings store each time.
void BM_PickMessage(benchmark::State& state) {
    QTemporaryDir dir;
    SettingsStore settings(dir.filePath(QStringLiteral("settings.json")));
    settings.writeSetting(SettingKeys::userName, QStringLiteral("Ana"));
    settings.writeSetting(
        SettingKeys::messages,
        QJsonObject{{QStringLiteral("focusDone"),
                     QJsonArray{QStringLiteral("¡{usuario}, {min} min! +{xp} XP ⏱️"),
                                QStringLiteral("{nombre} está orgulloso 🎉 {color}"),
                                QStringLiteral("Bloque de foco terminado, {usuario} 💪")}}});
    const PlaceholderValues values{{QStringLiteral("min"), QStringLiteral("25")},
                                   {QStringLiteral("xp"), QStringLiteral("25")}};
    double r = 0;
    const RandomSource random = [&r] {
        r = r >= 0.9 ? 0 : r + 0.3;
        return r;
    };
    for (auto _ : state)
        benchmark::DoNotOptimize(pickMessage(settings, MessageKey::focusDone, values, random));
}
BENCHMARK(BM_PickMessage);

// The spoken form of a bubble's text with emoji, joined sequences and a placeholder.
void BM_SpeechText(benchmark::State& state) {
    const QString text = QStringLiteral(
        "⏰ No olvides:  llamar a mamá 👩‍👧 ❤️ {color}\n y comprar pan 🥖  ");
    for (auto _ : state)
        benchmark::DoNotOptimize(speechText(text));
}
BENCHMARK(BM_SpeechText);

}  // namespace
