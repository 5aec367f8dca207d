#pragma once

#include "result.h"

#include <QByteArray>
#include <QNetworkRequest>
#include <QString>
#include <QUrl>

// One synthesis request to the voice service: where it goes, its headers and its body.
struct FishRequest {
    QNetworkRequest request;
    QByteArray body;
};

// POST "/v1/tts" under `serviceUrl` with the headers "Authorization", "model" and "Content-Type",
// in that order, and the body {"format", "latency", "reference_id" (the trimmed voice id, left out
// when blank), "text"}. A model or key that would break the header lines (line breaks and other
// control characters) fails with a "network: …" text, which never repeats the key.
Result<FishRequest> buildFishRequest(const QUrl& serviceUrl, const QString& key,
                                     const QString& text, const QString& voiceId,
                                     const QString& model);

// "fish_‹status›: ‹body›" with the body read as plain text on one line and cut to a bounded
// length: a service's error page must not flood the interface.
QString fishStatusError(int status, const QByteArray& body);
