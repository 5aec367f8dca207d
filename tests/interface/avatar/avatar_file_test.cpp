/*
 * Checks how an avatar file, a JSON object holding its pictures as base64 data URLs, is read into
 * stages, pictures and names, and how long names are cut. Tiny pictures encoded at run time make
 * up one good object; the tests swap a value in it and hand the serialised bytes to
 * readAvatarFile. The cases separate damage that refuses the whole file from entries that are
 * skipped while the rest is kept. The last two tests cover the size cap, using a file on disk, and
 * cutName by itself.
 */
#include "avatar/avatar_file.h"
#include "avatar/name_cut.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// The buffer writes straight into the returned array. A failed write is reported but does not end
// the test, which goes on with whatever was written. Tests call this again for the bytes they
// expect, so they rely on the same picture encoding to the same bytes each time.
QByteArray encoded(const char* format) {
    QImage image(6, 4, QImage::Format_RGBA8888);
    image.fill(QColor(200, 40, 90));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
    return bytes;
}

// The type goes into the URL as given and is not compared with the bytes, so callers with a JPEG,
// WebP or GIF must name it themselves.
QString dataUrl(const QByteArray& bytes, const QString& type = u"png"_s) {
    return u"data:image/"_s + type + u";base64,"_s + QString::fromLatin1(bytes.toBase64());
}

// The CRC-32 that PNG chunks carry, worked out bit by bit with the reflected polynomial, starting
// from all ones and inverted at the end.
quint32 crc32(const QByteArray& bytes) {
    quint32 crc = 0xffffffffu;
    for (const char byte : bytes) {
        // Without the cast a byte above 0x7f could be sign-extended where char is signed and would
        // disturb the upper 24 bits.
        crc ^= static_cast<quint8>(byte);
        // Subtracting the low bit from zero gives a mask of all ones when it is set and zero when
        // it is clear, so the polynomial is applied without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A real PNG whose header claims 100,000 × 100,000 pixels.
QByteArray pngClaiming100000Square() {
    QByteArray png = encoded("png");
    // Signature (8), chunk length (4), "IHDR" (4), then width and height.
    const QByteArray side = QByteArray::fromHex("000186a0");
    // PNG stores these numbers with the high byte first, and 0x000186a0 is 100,000. Width is at
    // offset 16 and height at 20; replacing four bytes by four keeps all later offsets in place.
    png.replace(16, 4, side);
    png.replace(20, 4, side);
    // The checksum covers the chunk type and its 13 data bytes, 17 in all from offset 12, and is
    // stored right after them at 29. It has to be renewed, or a decoder could reject the header
    // for its checksum before looking at the size.
    const quint32 crc = crc32(png.mid(12, 17));
    for (int i = 0; i < 4; ++i)
        png[29 + i] = static_cast<char>((crc >> (24 - 8 * i)) & 0xff);
    return png;
}

// Stages 1 and 3, as an editor of another machine would have made them.
QJsonObject goodFile() {
    // Three encodings, so that PNG, WebP and JPEG are each accepted at least once.
    const QString png = dataUrl(encoded("png"));
    const QString webp = dataUrl(encoded("webp"), u"webp"_s);
    const QString jpeg = dataUrl(encoded("jpeg"), u"jpeg"_s);
    // Mixed in with the good entries are some to be passed over: a mouth that is a number, a name
    // for umbrel, which has no pictures, and an unknown key at the top. The vortel stage has a
    // blink but no base, so its picture is read although the stage is not listed.
    return {{u"fantelAvatar"_s, 1},
            {u"name"_s, u"Una gata con un nombre larguísimo"_s},
            {u"outline"_s, false},
            {u"names"_s, QJsonObject{{u"nocten"_s, u"Eclipse"_s}, {u"umbrel"_s, u"Nadie"_s}}},
            {u"stages"_s,
             QJsonObject{
                 {u"fantel"_s, QJsonObject{{u"base"_s, png}, {u"blink"_s, webp}, {u"mouth"_s, 7}}},
                 {u"nocten"_s, QJsonObject{{u"base"_s, jpeg}}},
                 {u"vortel"_s, QJsonObject{{u"blink"_s, png}}}}},
            {u"other"_s, u"ignored"_s}};
}

QByteArray bytesOf(const QJsonObject& file) {
    return QJsonDocument(file).toJson();
}

// `file` with the value at `path` (keys from the top) replaced by `value`.
QJsonObject with(QJsonObject file, const QStringList& path, const QJsonValue& value) {
    // The path must not be empty. The object is taken by value, so the caller's copy stays as it
    // was.
    if (path.size() == 1) {
        file.insert(path.first(), value);
        return file;
    }
    // Nested objects come out as copies, so the changed one has to be inserted again at each level
    // on the way back. A key that is missing or holds no object starts from an empty object.
    file.insert(path.first(), with(file.value(path.first()).toObject(), path.mid(1), value));
    return file;
}

TEST(AvatarFile, AGoodFileGivesItsStagesPicturesAndNamesInOrder) {
    const auto contents = readAvatarFile(bytesOf(goodFile()));
    ASSERT_TRUE(contents);
    EXPECT_EQ(contents->stages, (QStringList{u"fantel"_s, u"nocten"_s}));
    QStringList order;
    for (const AvatarFileImage& image : contents->images)
        order.append(image.stage + u'-' + image.pose);
    EXPECT_EQ(order, (QStringList{u"fantel-base"_s, u"fantel-blink"_s, u"nocten-base"_s,
                                  u"vortel-blink"_s}))
        << "a pose that is no data URL is skipped";
    // The picture is handed over as the file held it, not encoded anew.
    EXPECT_EQ(contents->images.first().bytes, encoded("png"));
    // Twenty units: "Una gata con un " takes 16 and "nomb" the other 4.
    EXPECT_EQ(contents->name, u"Una gata con un nomb"_s);
    EXPECT_EQ(contents->names, (StageNames{{u"nocten"_s, u"Eclipse"_s}}))
        << "names of stages not imported are left out";
    EXPECT_FALSE(contents->outline);
    EXPECT_TRUE(readAvatarFile(bytesOf(with(goodFile(), {u"outline"_s}, u"no"_s)))->outline)
        << "only false turns the outline off";
}

TEST(AvatarFile, AFileIsRefusedAsAWhole) {
    // A broken base in fantel refuses the file, since the avatar cannot do without that picture.
    // Malformed base64 does so in any place tried here, even in nocten's base or fantel's blink.
    const QString png = dataUrl(encoded("png"));
    const QList<std::pair<const char*, QByteArray>> cases{
        {"not JSON", "{\"fantelAvatar\": 1, "},
        {"a JSON array", "[1]"},
        {"version as text", bytesOf(with(goodFile(), {u"fantelAvatar"_s}, u"1"_s))},
        {"version 2", bytesOf(with(goodFile(), {u"fantelAvatar"_s}, 2))},
        {"no version", bytesOf(with(goodFile(), {u"fantelAvatar"_s}, QJsonValue()))},
        {"stage-1 base missing",
         bytesOf(with(goodFile(), {u"stages"_s, u"fantel"_s}, QJsonObject{{u"blink"_s, png}}))},
        {"stage-1 base a number",
         bytesOf(with(goodFile(), {u"stages"_s, u"fantel"_s, u"base"_s}, 1))},
        {"stage-1 base text but no picture",
         bytesOf(with(goodFile(), {u"stages"_s, u"fantel"_s, u"base"_s}, u"hola"_s))},
        {"bad base64 character", bytesOf(with(goodFile(), {u"stages"_s, u"nocten"_s, u"base"_s},
                                              u"data:image/png;base64,iVBOR*0KGgo="_s))},
        {"base64 with a space", bytesOf(with(goodFile(), {u"stages"_s, u"fantel"_s, u"blink"_s},
                                             u"data:image/png;base64,iVBO Rw0KGgo="_s))},
        {"stages an array", bytesOf(with(goodFile(), {u"stages"_s}, QJsonArray{png}))},
        {"stage-1 base does not decode",
         bytesOf(with(goodFile(), {u"stages"_s, u"fantel"_s, u"base"_s},
                      dataUrl("\x89PNG\r\n\x1a\n not really")))},
        {"a PNG claiming 100,000 × 100,000",
         bytesOf(with(goodFile(), {u"stages"_s, u"fantel"_s, u"base"_s},
                      dataUrl(pngClaiming100000Square())))},
    };
    for (const auto& [name, bytes] : cases)
        EXPECT_FALSE(readAvatarFile(bytes)) << name;
}

// Files made by other versions are read for what they bring.
TEST(AvatarFile, WhatIsOfNoUseIsSkippedAndTheRestImported) {
    const QByteArray gif =
        QByteArray::fromBase64("R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7");
    // A line break goes in after every 16 base64 characters. The first position is 16 past the
    // comma, and the step is 18 because the two characters just inserted have to be passed as
    // well. Line breaks are accepted where a space inside the data is not.
    QString inLines = dataUrl(encoded("png"));
    for (qsizetype at = inLines.indexOf(u',') + 1 + 16; at < inLines.size(); at += 18)
        inLines.insert(at, u"\r\n"_s);
    // Where nocten loses its only picture the expected names are empty too, because its name
    // Eclipse goes with the stage.
    const struct {
        const char* name;
        QJsonObject file;
        QStringList images;
        StageNames names;
    } cases[] = {
        {"a stage as text",
         with(goodFile(), {u"stages"_s, u"nocten"_s}, u"data:image/png"_s),
         {u"fantel-base"_s, u"fantel-blink"_s, u"vortel-blink"_s},
         {}},
        {"names an array",
         with(goodFile(), {u"names"_s}, QJsonArray{u"Luna"_s}),
         {u"fantel-base"_s, u"fantel-blink"_s, u"nocten-base"_s, u"vortel-blink"_s},
         {}},
        {"a picture that does not decode",
         with(goodFile(), {u"stages"_s, u"nocten"_s, u"base"_s},
              dataUrl("\x89PNG\r\n\x1a\n not really")),
         {u"fantel-base"_s, u"fantel-blink"_s, u"vortel-blink"_s},
         {}},
        {"a GIF",
         with(goodFile(), {u"stages"_s, u"fantel"_s, u"blink"_s}, dataUrl(gif, u"gif"_s)),
         {u"fantel-base"_s, u"nocten-base"_s, u"vortel-blink"_s},
         {{u"nocten"_s, u"Eclipse"_s}}},
        {"base64 in lines",
         with(goodFile(), {u"stages"_s, u"fantel"_s, u"base"_s}, inLines),
         {u"fantel-base"_s, u"fantel-blink"_s, u"nocten-base"_s, u"vortel-blink"_s},
         {{u"nocten"_s, u"Eclipse"_s}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto contents = readAvatarFile(bytesOf(c.file));
        // Leaves the whole test, not just this case, as the lines below read the contents.
        ASSERT_TRUE(contents);
        QStringList images;
        for (const AvatarFileImage& image : contents->images)
            images.append(image.stage + u'-' + image.pose);
        EXPECT_EQ(images, c.images);
        // For the case with line breaks this shows that they were dropped before decoding.
        EXPECT_EQ(contents->images.first().bytes, encoded("png"));
        EXPECT_EQ(contents->names, c.names);
    }
}

TEST(AvatarFile, AFileOverTheCapIsNotRead) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"big.fantel-avatar.json"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytesOf(goodFile()));
    file.close();
    // Read once at its normal size, so that the later refusal can only come from the added length.
    EXPECT_TRUE(readAvatarFileAt(path));
    ASSERT_TRUE(file.open(QIODevice::Append));
    // Trailing spaces keep it valid JSON, only too large.
    file.write(QByteArray(kMaxAvatarFileBytes, ' '));
    // Closing flushes the spaces to disk, where the reader opens the file by its path. The file is
    // then the cap plus its first content.
    file.close();
    EXPECT_FALSE(readAvatarFileAt(path));
}

// Units are UTF-16 code units, and a character made of several is kept whole or dropped whole.
// Nineteen letters and a cat make 21 units, so the cut falls back to 19; with 18 letters before it
// the cat ends exactly at 20 and stays.
TEST(NameCut, NamesAreCutAtTwentyUnitsBetweenWholeCharacters) {
    const QString nineteen(19, u'a');
    const QString accented = u"e\u0301"_s;  // e and a combining acute accent
    // Three emoji of two units and two joiners of one: 8 units shown as one character. After 15
    // letters it would reach 23, so all of it goes.
    const QString family = u"👩\u200d👩\u200d👧"_s;
    const QList<std::pair<QString, QString>> cases{
        {u"Luna"_s, u"Luna"_s},
        {QString(25, u'x'), QString(20, u'x')},
        {nineteen + u"🐱"_s, nineteen},
        {u"a"_s + nineteen.left(17) + u"🐱b"_s, u"a"_s + nineteen.left(17) + u"🐱"_s},
        {nineteen + accented, nineteen},
        {nineteen.left(18) + accented + u"z"_s, nineteen.left(18) + accented},
        {nineteen.left(15) + family, nineteen.left(15)},
    };
    for (const auto& [text, cut] : cases)
        EXPECT_EQ(cutName(text), cut) << text.toStdString();
}

}  // namespace
