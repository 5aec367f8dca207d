/*
 * Answers requests for spoken clips and manages the stored key that the voice service needs. A
 * clip request moves through stages, each started from the callback of the one before: a cache
 * read on a pool thread, a lookup of the key, then a network call whose good answer is cached and
 * returned. The first stage that has a clip or a failure replies and ends the chain. The key
 * commands work on the same entry that the clip request looks up, so a changed key counts from the
 * next cache miss.
 */
#include "speech_commands.h"

#include "command_bridge.h"
#include "direct_speech.h"
#include "fish_request.h"
#include "host_commands.h"
#include "host_network.h"
#include "secret_calls.h"
#include "service_address.h"
#include "speech_cache.h"

#include <QDir>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::StringLiterals;

namespace {

Q_LOGGING_CATEGORY(lcTts, "chispin.tts", QtInfoMsg)

// A spoken sentence is a few hundred KiB at most; anything far larger is not a clip.
constexpr qint64 kMaxClipBytes = 8 * 1024 * 1024;

// The texts one request is built from. Of these, `key` alone has no part in the cache file name,
// so clips already kept are still found after the key changes.
struct ClipRequest {
    QString key;
    QString text;
    QString voiceId;
    QString model;
};

// Asks the service for a clip and keeps a good answer in the cache.
void requestClip(CommandBridge& bridge, HostNetwork& network, const QUrl& serviceUrl,
                 const SpeechCache& cache, const QString& file, const ClipRequest& asked,
                 const AnswerReply<QByteArray>& reply) {
    const Result<FishRequest> built =
        buildFishRequest(serviceUrl, asked.key, asked.text, asked.voiceId, asked.model);
    // A request that cannot be built is answered here, before anything is sent.
    if (built.isError()) {
        reply(Failure{built.error()});
        return;
    }
    const FishRequest& request = built.value();
    network.send(request.request, "POST", request.body, kMaxClipBytes, &bridge,
                 [cache, file, reply](const HttpAnswer& answer) {
                     // The transport error is tested first; the status and body are looked at only
                     // when there is none.
                     if (!answer.networkError.isEmpty()) {
                         reply(Failure{answer.networkError});
                     } else if (!answer.isSuccess()) {
                         reply(Failure{fishStatusError(answer.status, answer.body)});
                     } else {
                         // An empty clip would be served forever and never sound.
                         if (!answer.body.isEmpty() && !cache.store(file, answer.body))
                             qCWarning(lcTts) << "a clip could not be kept in" << cache.folder();
                         // The caller gets the clip even when storing it failed; the next request
                         // for it then asks the service again.
                         reply(answer.body);
                     }
                 });
}

}  // namespace

SpeechConfig SpeechConfig::standard() {
    SpeechConfig config;
    config.serviceUrl = QUrl(serviceAddress("CHISPIN_FISH_AUDIO_URL", u"https://api.fish.audio"_s));
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    // Joining "tts" to an empty path would give a folder relative to the working directory, so the
    // field stays empty and fish_tts answers with a failure instead.
    if (!cache.isEmpty())
        config.cacheFolder = QDir(cache).filePath(u"tts"_s);
    return config;
}

// The handlers hold `bridge` and `network` by reference, so both must outlive the registered
// commands; `config` and `secrets` are copied into them.
void registerSpeechCommands(CommandBridge& bridge, const SecretCalls& secrets, HostNetwork& network,
                            SpeechConfig config) {
    // Nothing here touches the disk or the credential store on the interface's thread.
    bridge.addAsyncCommand(
        host_commands::fish_tts,
        [=, &bridge, &network](const QString& words, const QString& voice,
                               const QString& chosenModel, AnswerReply<QByteArray> reply) {
            if (config.cacheFolder.isEmpty()) {
                reply(Failure{u"no se encontró la carpeta de caché del usuario"_s});
                return;
            }
            const SpeechCache cache(config.cacheFolder);
            const QString file = SpeechCache::fileName(chosenModel, voice, words);
            // The read runs on the global thread pool, and passing `bridge` as context brings the
            // continuation back to the bridge's thread.
            QtConcurrent::run([cache, file] {
                return cache.read(file);
            }).then(&bridge, [=, &bridge, &network](std::optional<QByteArray> clip) {
                // A hit is answered before the key is looked up, so cached clips play with no key
                // stored.
                if (clip) {
                    reply(std::move(*clip));
                    return;
                }
                secrets.read(SecretEntries::kFishAudioKey, &bridge,
                             [=, &bridge, &network](const std::optional<QString>& key) {
                                 if (!key) {
                                     reply(Failure{u"no_key"_s});
                                     return;
                                 }
                                 requestClip(bridge, network, config.serviceUrl, cache, file,
                                             {*key, words, voice, chosenModel}, reply);
                             });
            });
        });

    bridge.addAsyncCommand(host_commands::set_fish_key,
                           [secrets, &bridge](const QString& key, AnswerReply<Nothing> reply) {
                               // Trimming comes before the test, so a key of spaces alone removes
                               // the stored one, just as an empty text does.
                               const QString trimmed = key.trimmed();
                               if (trimmed.isEmpty())
                                   secrets.remove(SecretEntries::kFishAudioKey, &bridge, reply);
                               else
                                   secrets.write(SecretEntries::kFishAudioKey, trimmed, &bridge,
                                                 reply);
                           });
    bridge.addAsyncCommand(host_commands::has_fish_key, [secrets,
                                                         &bridge](AnswerReply<bool> reply) {
        // Only the presence of the key is passed on, not its text.
        secrets.read(SecretEntries::kFishAudioKey, &bridge,
                     [reply](const std::optional<QString>& stored) { reply(stored.has_value()); });
    });
    bridge.addAsyncCommand(host_commands::delete_fish_key,
                           [secrets, &bridge](AnswerReply<Nothing> reply) {
                               secrets.remove(SecretEntries::kFishAudioKey, &bridge, reply);
                           });
    // The system's voice lists are read again each time: a voice added in the system's settings
    // counts without a restart.
    bridge.addCommand(host_commands::has_system_voice,
                      []() -> Result<bool> { return platform::hasVoiceFor("es"); });
}
