#pragma once

#include <QString>
#include <QUrl>

class CommandBridge;
class HostNetwork;
class SecretCalls;

// Where the speech commands keep their clips and which service they ask.
struct SpeechConfig {
    // The voice service's address; CHISPIN_FISH_AUDIO_URL replaces it when it is https or loopback
    // http (tests point it at a local fake service).
    QUrl serviceUrl;
    // The clip cache; empty when the user's cache folder could not be found.
    QString cacheFolder;

    // The real service and "tts" under the user's cache folder.
    static SpeechConfig standard();
};

// fish_tts (the clip as raw bytes: from the cache, else from the service with the stored key),
// set_fish_key, has_fish_key and delete_fish_key; has_system_voice. `secrets` is kept by value.
void registerSpeechCommands(CommandBridge& bridge, const SecretCalls& secrets, HostNetwork& network,
                            SpeechConfig config);
