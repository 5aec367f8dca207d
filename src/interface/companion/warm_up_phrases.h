#pragma once

#include "voice_output.h"
#include "voice_settings.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// After each phrase: how many are in the cache now, out of how many.
using WarmUpProgress = std::function<void(int done, int total)>;
// At the end: none when every phrase is in the cache, else the host's error text.
using WarmUpDone = std::function<void(const std::optional<QString>& error)>;

// Asks the cloud voice for every fixed phrase once, in table order and one at a time, so that
// each lands in the host's cache; nothing is played. The first failure ends the run. Nothing more
// is reported once `context` is gone.
void warmUpPhrases(const VoiceSettings& settings, const VoiceOutput::FishTts& fishTts,
                   QObject* context, WarmUpProgress progress, WarmUpDone done);
