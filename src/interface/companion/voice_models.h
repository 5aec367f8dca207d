#pragma once

#include <QStringView>

#include <algorithm>
#include <array>

// A synthesis model of the cloud voice: the value sent with a request, and how it is shown.
struct VoiceModel {
    QStringView value;
    QStringView shown;
};

// The models offered, the default first.
inline constexpr std::array<VoiceModel, 4> kVoiceModels{{
    {u"s2.1-pro", u"S2.1 Pro (mejor calidad)"},
    {u"s2.1-pro-free", u"S2.1 Pro Free (plan gratis)"},
    {u"s2-pro", u"S2 Pro"},
    {u"s1", u"S1"},
}};

inline bool isVoiceModel(QStringView value) {
    return std::any_of(kVoiceModels.begin(), kVoiceModels.end(),
                       [value](const VoiceModel& model) { return model.value == value; });
}
