/*
 * Builds a system voice that owns a Qt text-to-speech engine together with the speaker using it,
 * and calls `quiet` each time the engine turns ready or fails.
 */
#include "engine_voice.h"

#include "qt_system_voice.h"

#include <QTextToSpeech>

namespace {

class EngineVoice final : public SystemVoice {
public:
    explicit EngineVoice(const std::function<void()>& quiet) {
        // The lambda keeps its own copy of `quiet`, because the constructor's reference need not
        // outlive the call.
        QObject::connect(&m_engine, &QTextToSpeech::stateChanged, &m_engine,
                         [quiet](QTextToSpeech::State state) {
                             if (state == QTextToSpeech::Ready || state == QTextToSpeech::Error)
                                 quiet();
                         });
    }

    void say(const QString& words, double volume) override { m_voice.say(words, volume); }
    void stop() override { m_voice.stop(); }

private:
    QTextToSpeech m_engine;
    // Speaks through the engine: declared after it, so it goes first.
    QtSystemVoice m_voice{m_engine};
};

}  // namespace

std::unique_ptr<SystemVoice> makeEngineVoice(std::function<void()> quiet) {
    return std::make_unique<EngineVoice>(quiet);
}
