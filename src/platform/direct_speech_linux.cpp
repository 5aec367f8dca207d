#include "direct_speech.h"

#include <libspeechd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>

namespace platform {
namespace {

// speech-dispatcher's scales run from -100 to 100.
int speechdScale(double value) {
    return static_cast<int>(std::lround(std::clamp(value, -1.0, 1.0) * 100));
}

// The messages of this process the service has not finished. It reports an end on its own
// thread, naming the message but not the connection (message numbers are the service's, unique
// among all its clients); an end may come before `spd_say` has returned the number.
class Unfinished {
public:
    static Unfinished& shared() {
        static Unfinished unfinished;
        return unfinished;
    }
    void said(int id) {
        std::lock_guard lock(m_mutex);
        if (!m_endedEarly.erase(id))
            m_running.insert(id);
    }
    void ended(int id) {
        std::lock_guard lock(m_mutex);
        if (!m_running.erase(id))
            m_endedEarly.insert(id);
    }
    bool running(int id) {
        std::lock_guard lock(m_mutex);
        return m_running.contains(id);
    }

private:
    std::mutex m_mutex;
    std::set<int> m_running;
    std::set<int> m_endedEarly;
};

void onEnd(size_t id, size_t, SPDNotificationType) {
    Unfinished::shared().ended(static_cast<int>(id));
}

class SpeechDispatcher final : public DirectSpeech {
public:
    explicit SpeechDispatcher(SPDConnection* connection) : m_connection(connection) {}
    ~SpeechDispatcher() override { spd_close(m_connection); }
    SpeechDispatcher(const SpeechDispatcher&) = delete;
    SpeechDispatcher& operator=(const SpeechDispatcher&) = delete;

    bool say(std::string_view utf8, double volume, double pitch) override {
        spd_set_volume(m_connection, speechdScale(volume * 2 - 1));
        spd_set_voice_pitch(m_connection, speechdScale(pitch));
        const std::string text(utf8);
        const int id = spd_say(m_connection, SPD_MESSAGE, text.c_str());
        if (id < 0)
            return false;
        // Messages of this priority are said in turn: the last one says whether any still runs.
        Unfinished::shared().said(id);
        m_last = id;
        return true;
    }

    void stop() override { spd_cancel(m_connection); }

    bool speaking() override { return m_last >= 0 && Unfinished::shared().running(m_last); }

private:
    SPDConnection* m_connection;
    int m_last = -1;
};

}  // namespace

std::unique_ptr<DirectSpeech> openDirectSpeech(std::string_view language) {
    char* error = nullptr;
    // Threaded: the service's reports of an end come on a thread of the library's.
    SPDConnection* connection =
        spd_open2("chispin", "voice", nullptr, SPD_MODE_THREADED, nullptr, 1, &error);
    free(error);
    if (!connection)
        return nullptr;
    const std::string tag(language);
    connection->callback_end = onEnd;
    connection->callback_cancel = onEnd;
    if (spd_set_language(connection, tag.c_str()) != 0 ||
        spd_set_notification_on(connection, SPD_END) != 0 ||
        spd_set_notification_on(connection, SPD_CANCEL) != 0) {
        spd_close(connection);
        return nullptr;
    }
    return std::make_unique<SpeechDispatcher>(connection);
}

bool hasVoiceFor(std::string_view) {
    return true;
}

}  // namespace platform
