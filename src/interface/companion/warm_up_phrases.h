#pragma once

#include "voice_output.h"
#include "voice_settings.h"

#include <QObject>
#include <QString>

#include <functional>

// After each phrase: how many are in the cache now, out of how many.
using WarmUpProgress = std::function<void(int done, int total)>;
// At the end: every phrase is in the cache, or the host's reason why not.
using WarmUpDone = std::function<void(const Result<Nothing>& outcome)>;

// Asks the cloud voice for every fixed phrase once, in table order and one at a time, so that
// each lands in the host's cache; nothing is played. The first failure ends the run. Nothing more
// is reported once `context` is gone.
void warmUpPhrases(const VoiceSettings& settings, const VoiceOutput::FishTts& fishTts,
                   QObject* context, WarmUpProgress progress, WarmUpDone done);
