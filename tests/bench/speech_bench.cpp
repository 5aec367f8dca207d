// The cloud voice's clip for a phrase already in the disk cache: the whole round through the
// command bridge, from the call to the clip's bytes (read off the interface's thread, handed back
// through its event loop), with no key and no network.

#include "command_bridge.h"
#include "host_network.h"
#include "secret_calls.h"
#include "secret_entries.h"
#include "speech/speech_cache.h"
#include "speech/speech_commands.h"

#include <QDir>
#include <QEventLoop>
#include <QJsonObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void BM_CachedClipRoundTrip(benchmark::State& state) {
    QTemporaryDir dir;
    const QString folder = QDir(dir.path()).filePath(QStringLiteral("tts"));
    const QString text = QStringLiteral("¡Hola, Entrenador!");
    // A clip of a short sentence is some tens of KiB.
    SpeechCache(folder).store(SpeechCache::fileName(QStringLiteral("s1"), {}, text),
                              QByteArray(state.range(0) * 1024, '\xfb'));
    SecretEntries secrets("chispin-speech-bench");
    HostNetwork network;
    CommandBridge bridge;
    registerSpeechCommands(bridge, SecretCalls(secrets), network,
                           {QUrl(QStringLiteral("http://127.0.0.1:9")), folder});
    const QJsonObject arguments{{QStringLiteral("text"), text},
                                {QStringLiteral("voiceId"), QString()},
                                {QStringLiteral("model"), QStringLiteral("s1")}};
    qsizetype bytes = 0;
    for (auto _ : state) {
        QEventLoop loop;
        bridge.invoke(QStringLiteral("fish_tts"), arguments,
                      [&bytes, &loop](const CommandResult& result) {
                          bytes = result.byteValue().size();
                          loop.quit();
                      });
        loop.exec();
        benchmark::DoNotOptimize(bytes);
    }
    if (bytes != state.range(0) * 1024)
        state.SkipWithError("the clip did not come from the cache");
}
BENCHMARK(BM_CachedClipRoundTrip)->Arg(30)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
