/*
 * Requests the fixed phrases one after another, each successful reply starting the next request.
 * The state of a run sits in one shared record held by the pending reply, so it outlives the call
 * to warmUpPhrases.
 */
#include "warm_up_phrases.h"

#include "message_catalogue.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

struct WarmUp {
    VoiceSettings settings;
    VoiceOutput::FishTts fishTts;
    QPointer<QObject> context;
    WarmUpProgress progress;
    WarmUpDone done;
};

void askFrom(std::size_t index, const std::shared_ptr<const WarmUp>& run) {
    const int total = static_cast<int>(kFixedPhrases.size());
    if (index == kFixedPhrases.size()) {
        run->done(Nothing{});
        return;
    }
    run->fishTts(kFixedPhrases[index].phrase.toString(), run->settings.voiceId, run->settings.model,
                 [index, run, total](const Result<QByteArray>& clip) {
                     // This also ends the chain: once the context is gone, no further phrase is
                     // requested.
                     if (!run->context)
                         return;
                     if (clip.isError()) {
                         run->done(Failure{clip.error()});
                         return;
                     }
                     // The index counts from 0, so the reply for index 0 reports 1 phrase done.
                     // Progress is reported before the next request, which keeps the reports in
                     // order even if a reply comes at once.
                     run->progress(static_cast<int>(index) + 1, total);
                     askFrom(index + 1, run);
                 });
}

}  // namespace

void warmUpPhrases(const VoiceSettings& settings, const VoiceOutput::FishTts& fishTts,
                   QObject* context, WarmUpProgress progress, WarmUpDone done) {
    askFrom(0, std::make_shared<const WarmUp>(
                   WarmUp{settings, fishTts, context, std::move(progress), std::move(done)}));
}
