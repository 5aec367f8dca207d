#pragma once

#include "voice.h"

#include <QStringView>

class SettingsStore;

// What the mascot says on reaching `stage` when the evolution message is the default one: its
// new name when the user gave the stage one, else the fixed phrase of the stage (of any stage,
// for a custom avatar).
Voice evolutionVoice(const SettingsStore& settings, QStringView stage);
