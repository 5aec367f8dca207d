#pragma once

#include <QString>
#include <QStringView>

#include <array>

// A ready-made request for an image-generation service, with the label its copy button names.
struct AvatarPrompt {
    QStringView key;
    QStringView label;
    QString text;
};

// "Prompt 1" to "Prompt 4" for the four pose slots in their order, then the evolution prompt.
const std::array<AvatarPrompt, 5>& avatarPrompts();
