#include "warm_up_phrases.h"

#include "message_catalogue.h"

#include <QJsonObject>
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
        run->done(std::nullopt);
        return;
    }
    const QJsonObject arguments{{u"text"_s, kFixedPhrases[index].phrase.toString()},
                                {u"voiceId"_s, run->settings.voiceId},
                                {u"model"_s, run->settings.model}};
    run->fishTts(arguments, [index, run, total](const CommandResult& answer) {
        if (!run->context)
            return;
        if (!answer.isBytes()) {
            run->done(answer.isError() ? answer.errorText() : u"no audio in the answer"_s);
            return;
        }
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
