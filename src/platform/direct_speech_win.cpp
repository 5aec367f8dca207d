#include "direct_speech.h"

#include "win_text.h"

#include <windows.h>
// after windows.h
#include <sapi.h>
#include <wrl/client.h>

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <optional>
#include <string>
#include <utility>

namespace platform {
namespace {

using Microsoft::WRL::ComPtr;

// Where SAPI keeps the installed voices (the SDK's SPCAT_VOICES, which mingw-w64 does not define),
// then where Windows' own "Add voices" puts them (the newer OneCore speech), which SAPI speaks
// with too.
constexpr const wchar_t* kVoiceLists[] = {
    L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Speech\\Voices",
    L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Speech_OneCore\\Voices",
};
// SAPI's pitch runs from -10 to 10, its volume from 0 to 100.
constexpr double kPitchSteps = 10;
constexpr double kVolumeSteps = 100;

// COM on the calling thread, for as long as the connection lives. A thread that already has COM
// in another model keeps it: SAPI works from either.
class ComScope {
public:
    ComScope() : m_initialized(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) {}
    ~ComScope() {
        if (m_initialized)
            CoUninitialize();
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

private:
    bool m_initialized;
};

// True when a voice's "Language" attribute (hexadecimal LCIDs separated by ';') names `language`.
bool speaksLanguage(ISpObjectToken& voice, LANGID language) {
    ComPtr<ISpDataKey> attributes;
    if (FAILED(voice.OpenKey(L"Attributes", &attributes)))
        return false;
    LPWSTR value = nullptr;
    if (FAILED(attributes->GetStringValue(L"Language", &value)))
        return false;
    bool found = false;
    for (const wchar_t* p = value; *p && !found;) {
        wchar_t* end = nullptr;
        const unsigned long lcid = std::wcstoul(p, &end, 16);
        if (end == p)
            break;
        found = PRIMARYLANGID(LANGIDFROMLCID(lcid)) == language;
        p = *end == L';' ? end + 1 : end;
    }
    CoTaskMemFree(value);
    return found;
}

// The first voice of `list` for `language`'s primary language, or none.
ComPtr<ISpObjectToken> findVoiceIn(const wchar_t* list, LANGID language) {
    ComPtr<ISpObjectTokenCategory> category;
    ComPtr<IEnumSpObjectTokens> voices;
    ULONG count = 0;
    if (FAILED(CoCreateInstance(CLSID_SpObjectTokenCategory, nullptr, CLSCTX_ALL,
                                IID_PPV_ARGS(&category))) ||
        FAILED(category->SetId(list, FALSE)) ||
        FAILED(category->EnumTokens(nullptr, nullptr, &voices)) || FAILED(voices->GetCount(&count)))
        return nullptr;
    for (ULONG i = 0; i < count; ++i) {
        ComPtr<ISpObjectToken> voice;
        if (SUCCEEDED(voices->Item(i, &voice)) && speaksLanguage(*voice.Get(), language))
            return voice;
    }
    return nullptr;
}

ComPtr<ISpObjectToken> findVoice(LANGID language) {
    for (const wchar_t* list : kVoiceLists) {
        if (ComPtr<ISpObjectToken> voice = findVoiceIn(list, language))
            return voice;
    }
    return nullptr;
}

// The primary language of an IETF tag such as "es"; 0 for none.
LANGID primaryLanguage(std::string_view tag) {
    const std::optional<std::wstring> wide = win::toWide(tag);
    const LCID lcid = wide ? LocaleNameToLCID(wide->c_str(), 0) : 0;
    return lcid == 0 ? 0 : PRIMARYLANGID(LANGIDFROMLCID(lcid));
}

// The words as SAPI's XML, at `pitch`: markup in them is spoken as text.
std::wstring withPitch(const std::wstring& words, double pitch) {
    const long steps = std::lround(std::clamp(pitch, -1.0, 1.0) * kPitchSteps);
    std::wstring xml = L"<pitch absmiddle=\"" + std::to_wstring(steps) + L"\">";
    for (const wchar_t c : words) {
        switch (c) {
        case L'&': xml += L"&amp;"; break;
        case L'<': xml += L"&lt;"; break;
        case L'>': xml += L"&gt;"; break;
        default: xml += c;
        }
    }
    return xml + L"</pitch>";
}

class SapiVoice final : public DirectSpeech {
public:
    SapiVoice(std::unique_ptr<ComScope> com, ComPtr<ISpVoice> voice)
        : m_com(std::move(com)), m_voice(std::move(voice)) {}
    // Its owner lets it go once it is quiet, or when the program ends: what is left is cut off
    // then rather than left to a voice nobody holds.
    ~SapiVoice() override { stop(); }
    SapiVoice(const SapiVoice&) = delete;
    SapiVoice& operator=(const SapiVoice&) = delete;

    bool say(std::string_view utf8, double volume, double pitch) override {
        const std::optional<std::wstring> words = win::toWide(utf8);
        if (!words)
            return false;
        const auto level = static_cast<USHORT>(std::lround(std::clamp(volume, 0.0, 1.0) * kVolumeSteps));
        return SUCCEEDED(m_voice->SetVolume(level)) &&
               SUCCEEDED(m_voice->Speak(withPitch(*words, pitch).c_str(), SPF_ASYNC | SPF_IS_XML, nullptr));
    }

    void stop() override { m_voice->Speak(nullptr, SPF_PURGEBEFORESPEAK, nullptr); }

    // Speak returns at once and the voice goes on alone until the end of the stream.
    bool speaking() override { return m_voice->WaitUntilDone(0) == S_FALSE; }

private:
    // Declared first, so that the voice is released before COM goes.
    std::unique_ptr<ComScope> m_com;
    ComPtr<ISpVoice> m_voice;
};

}  // namespace

// SAPI speaks directly: the engine of Windows, with the user's default voice when it speaks the
// language, else the first installed voice that does.
std::unique_ptr<DirectSpeech> openDirectSpeech(std::string_view language) {
    const LANGID wanted = primaryLanguage(language);
    if (wanted == 0)
        return nullptr;
    auto com = std::make_unique<ComScope>();
    ComPtr<ISpVoice> voice;
    if (FAILED(CoCreateInstance(CLSID_SpVoice, nullptr, CLSCTX_ALL, IID_PPV_ARGS(&voice))))
        return nullptr;
    // A new voice starts with the one chosen in the system's speech settings.
    ComPtr<ISpObjectToken> chosen;
    if (SUCCEEDED(voice->GetVoice(&chosen)) && chosen && speaksLanguage(*chosen.Get(), wanted))
        return std::make_unique<SapiVoice>(std::move(com), std::move(voice));
    const ComPtr<ISpObjectToken> token = findVoice(wanted);
    if (!token || FAILED(voice->SetVoice(token.Get())))
        return nullptr;
    return std::make_unique<SapiVoice>(std::move(com), std::move(voice));
}

bool hasVoiceFor(std::string_view language) {
    const LANGID wanted = primaryLanguage(language);
    if (wanted == 0)
        return false;
    const ComScope com;
    return findVoice(wanted) != nullptr;
}

}  // namespace platform
