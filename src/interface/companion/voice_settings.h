#pragma once

#include <QString>

class SettingsStore;

// How the mascot speaks.
struct VoiceSettings {
    bool enabled = false;
    // Fish Audio's voice; empty for its default voice.
    QString voiceId;
    QString model;
    // From 0 to 1.
    double volume = 0;

    friend bool operator==(const VoiceSettings&, const VoiceSettings&) = default;
};

// The stored voice settings laid over the defaults field by field: a field that is missing or of
// the wrong type takes its default, and the volume is held between 0 and 1.
VoiceSettings readVoiceSettings(const SettingsStore& settings);
// Stores the whole record; false when the store refused it.
bool writeVoiceSettings(SettingsStore& settings, const VoiceSettings& voice);
