// Where the program sends its credentials: an address from the environment replaces a real
// service only when it cannot carry a token or a key off the machine in the clear.

#include "google_endpoints.h"
#include "service_address.h"
#include "speech/speech_commands.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

constexpr const char* kVariable = "CHISPIN_TEST_SERVICE_URL";

QString addressFor(const char* value, bool isBase) {
    qputenv(kVariable, value);
    const QString address = serviceAddress(kVariable, u"https://real.test/"_s, isBase);
    qunsetenv(kVariable);
    return address;
}

TEST(ServiceAddressTest, OnlyHttpsOrLoopbackHttpReplacesTheRealService) {
    const struct {
        const char* value;
        bool isBase;
        QString expected;
    } cases[] = {
        {"", false, u"https://real.test/"_s},
        {"https://fake.test/tts", false, u"https://fake.test/tts"_s},
        {"http://127.0.0.1:8080", false, u"http://127.0.0.1:8080"_s},
        {"http://[::1]:8080/v1/", true, u"http://[::1]:8080/v1/"_s},
        {"http://example.com", false, u"https://real.test/"_s},
        {"http://127.0.0.2:8080", false, u"https://real.test/"_s},
        {"http://localhost:8080", false, u"https://real.test/"_s},
        {"https://user:pass@fake.test/", false, u"https://real.test/"_s},
        {"ftp://127.0.0.1/", false, u"https://real.test/"_s},
        {"not a url", false, u"https://real.test/"_s},
        {"https://fake.test/v1", true, u"https://real.test/"_s},  // a base must end in "/"
    };
    for (const auto& c : cases)
        EXPECT_EQ(addressFor(c.value, c.isBase), c.expected) << c.value;
}

TEST(ServiceAddressTest, GoogleAndTheVoiceServiceTakeTheirOverrides) {
    qputenv("CHISPIN_GOOGLE_TOKEN_URL", "http://127.0.0.1:9/token");
    qputenv("CHISPIN_GOOGLE_REVOKE_URL", "http://example.com/revoke");
    qputenv("CHISPIN_FISH_AUDIO_URL", "http://127.0.0.1:9");
    const GoogleEndpoints endpoints = GoogleEndpoints::fromEnvironment();
    const QUrl voiceService = SpeechConfig::standard().serviceUrl;
    qputenv("CHISPIN_FISH_AUDIO_URL", "http://voice.example.com");
    const QUrl refusedVoiceService = SpeechConfig::standard().serviceUrl;
    for (const char* name :
         {"CHISPIN_GOOGLE_TOKEN_URL", "CHISPIN_GOOGLE_REVOKE_URL", "CHISPIN_FISH_AUDIO_URL"})
        qunsetenv(name);

    EXPECT_EQ(endpoints.token, QUrl(u"http://127.0.0.1:9/token"_s));
    EXPECT_EQ(endpoints.revocation, GoogleEndpoints::google().revocation);
    EXPECT_EQ(voiceService, QUrl(u"http://127.0.0.1:9"_s));
    EXPECT_EQ(refusedVoiceService, QUrl(u"https://api.fish.audio"_s));
}

}  // namespace
