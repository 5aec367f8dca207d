#include "speech_commands.h"

#include "command_bridge.h"
#include "fish_request.h"
#include "host_network.h"
#include "secret_entries.h"
#include "service_address.h"
#include "speech_cache.h"

#include <QDir>
#include <QLoggingCategory>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {

Q_LOGGING_CATEGORY(lcTts, "chispin.tts", QtInfoMsg)

// A spoken sentence is a few hundred KiB at most; anything far larger is not a clip.
constexpr qint64 kMaxClipBytes = 8 * 1024 * 1024;

CommandResult storeAnswer(const QString& failure) {
    return failure.isEmpty() ? CommandResult::value() : CommandResult::error(failure);
}

}  // namespace

SpeechConfig SpeechConfig::standard() {
    SpeechConfig config;
    config.serviceUrl = QUrl(serviceAddress("CHISPIN_FISH_AUDIO_URL", u"https://api.fish.audio"_s));
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (!cache.isEmpty())
        config.cacheFolder = QDir(cache).filePath(u"tts"_s);
    return config;
}

void registerSpeechCommands(CommandBridge& bridge, const SecretEntries& secrets,
                            HostNetwork& network, SpeechConfig config) {
    const Argument<QString> text{u"text"_s};
    const Argument<QString> voiceId{u"voiceId"_s};
    const Argument<QString> model{u"model"_s};
    bridge.addAsyncCommand(
        u"fish_tts"_s, {text, voiceId, model},
        [=, &bridge, &secrets, &network](const CommandArguments& arguments, CommandReply reply) {
            if (config.cacheFolder.isEmpty()) {
                reply(CommandResult::error(u"no se encontró la carpeta de caché del usuario"_s));
                return;
            }
            const SpeechCache cache(config.cacheFolder);
            const QString file = SpeechCache::fileName(
                arguments.value(model), arguments.value(voiceId), arguments.value(text));
            if (std::optional<QByteArray> clip = cache.read(file)) {
                reply(CommandResult::bytes(std::move(*clip)));
                return;
            }
            const std::optional<QString> key = secrets.read(SecretEntries::kFishAudioKey);
            if (!key) {
                reply(CommandResult::error(u"no_key"_s));
                return;
            }
            auto built = buildFishRequest(config.serviceUrl, *key, arguments.value(text),
                                          arguments.value(voiceId), arguments.value(model));
            if (const QString* refused = std::get_if<QString>(&built)) {
                reply(CommandResult::error(*refused));
                return;
            }
            FishRequest& request = std::get<FishRequest>(built);
            network.send(
                request.request, "POST", request.body, kMaxClipBytes, &bridge,
                [cache, file, reply](const HttpAnswer& answer) {
                    if (!answer.networkError.isEmpty()) {
                        reply(CommandResult::error(answer.networkError));
                    } else if (!answer.isSuccess()) {
                        reply(CommandResult::error(fishStatusError(answer.status, answer.body)));
                    } else {
                        // An empty clip would be served forever and never sound.
                        if (!answer.body.isEmpty() && !cache.store(file, answer.body))
                            qCWarning(lcTts) << "a clip could not be kept in" << cache.folder();
                        reply(CommandResult::bytes(answer.body));
                    }
                });
        });

    const Argument<QString> key{u"key"_s};
    bridge.addCommand(u"set_fish_key"_s, {key}, [&secrets, key](const CommandArguments& arguments) {
        const QString trimmed = arguments.value(key).trimmed();
        if (trimmed.isEmpty())
            return storeAnswer(secrets.remove(SecretEntries::kFishAudioKey));
        return storeAnswer(secrets.write(SecretEntries::kFishAudioKey, trimmed));
    });
    bridge.addCommand(u"has_fish_key"_s, {}, [&secrets](const CommandArguments&) {
        return CommandResult::value(secrets.read(SecretEntries::kFishAudioKey).has_value());
    });
    bridge.addCommand(u"delete_fish_key"_s, {}, [&secrets](const CommandArguments&) {
        return storeAnswer(secrets.remove(SecretEntries::kFishAudioKey));
    });
}
