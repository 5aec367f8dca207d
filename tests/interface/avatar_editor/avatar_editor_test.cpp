/*
 * Drives the avatar editor panel through its buttons, fields and imports, and checks what it
 * shows, stores and reports. A chosen picture takes a fixed path: the manual clock has to pass the
 * editor's pause, the fake picture work then records a cut-out call, the test finishes that call's
 * promise, and the event loop brings the result into the editor's stages. A step left out leaves
 * the stages as they were, so tests advance the clock, finish the calls and wait, in that order.
 * Taking an avatar into use then writes the settings and switches the XP ledger through the
 * database, whose answers also need the event loop.
 */
#include "shell/avatar_editor/avatar_editor.h"

#include "avatar/avatar_store.h"
#include "companion/local_database.h"
#include "companion/progress.h"
#include "companion/xp_ledger.h"
#include "database_rig.h"
#include "find_by_name.h"
#include "fixture_sheet.h"
#include "manual_clock.h"
#include "settings/settings_store.h"
#include "shell/avatar_editor/avatar_guide.h"
#include "shell/avatar_editor/avatar_preview.h"
#include "shell/avatar_editor/pose_slot_button.h"
#include "wait_until.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImageWriter>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPromise>
#include <QPushButton>
#include <QSlider>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Compared whole with the status line, so a change of wording in the editor has to be made here
// too.
const QString kInvalid = u"Ese archivo no es un avatar válido (.fantel-avatar.json)."_s;

// Returns a value, so it can only use EXPECT: gtest's ASSERT macros need a void function. Writing
// WebP depends on Qt's image format plugin, and without it the write fails here instead of leaving
// empty bytes unnoticed.
QByteArray webpBytes(const QColor& colour) {
    QImage image(8, 8, QImage::Format_RGBA8888);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(QImageWriter(&buffer, "webp").write(image));
    return bytes;
}

// The same colour gives the same URL within a run, so a test can tell by plain string comparison
// which cut-out ended up in which pose.
QString webpUrl(const QColor& colour) {
    return u"data:image/webp;base64,"_s + QString::fromLatin1(webpBytes(colour).toBase64());
}

// The picture work at the editor's edge: cut-outs end when the test says, sheets at once.
class FakeImageWork {
public:
    // The promise is shared because QPromise can only be moved, while the calls are kept in a list
    // and finished long after the editor received the future.
    struct CutOutCall {
        QString path;
        int tolerance = 0;
        std::shared_ptr<QPromise<CutOutResult>> promise;
    };

    // Both functions capture `this`, so the fake has to outlive each editor built with them.
    AvatarImageWork work() {
        return {[this](const QString& path, int tolerance) {
                    auto promise = std::make_shared<QPromise<CutOutResult>>();
                    // Started before the future is handed out, so the editor sees a run under way
                    // until the test finishes or the editor cancels it.
                    promise->start();
                    cutOuts.append({path, tolerance, promise});
                    return promise->future();
                },
                [this](const CustomAvatar&, const QString& stage) {
                    // The sheet is finished before it is returned, so the caller receives one that
                    // is already complete.
                    sheets.append(stage);
                    auto pending = std::make_shared<PendingSheet>();
                    pending->finish({fixtureSheet(8), {}});
                    return pending;
                }};
    }

    // `call` is the position among all cut-outs asked for since the test began, not within the
    // latest run. A call the editor has cancelled may still be finished: QPromise then drops the
    // result.
    void finish(qsizetype call, const CutOutResult& result) {
        cutOuts[call].promise->addResult(result);
        cutOuts[call].promise->finish();
    }

    // Never emptied, not even when the editor is reopened, so sizes and positions keep growing:
    // after two runs of two pictures, the third run starts at 4.
    QList<CutOutCall> cutOuts;
    QStringList sheets;
};

// The editor over real settings and database files, time on a manual clock.
class AvatarEditorTest : public ::testing::Test {
protected:
    void SetUp() override { open(); }

    // Takes down the old objects from the user to the used: the editor refers to the progress,
    // which refers to the database and the settings. The files stay in the temporary folder, so a
    // second call with the same path finds what the first one stored.
    void open(const QString& databasePath = {}, qsizetype room = SettingsStore::kDefaultRoom) {
        m_editor.reset();
        m_progress.reset();
        m_database.reset();
        m_settings = std::make_unique<SettingsStore>(m_dir.filePath(u"settings.json"_s), room);
        m_database = std::make_unique<LocalDatabase>(
            databasePath.isEmpty() ? m_dir.filePath(u"asistente.db"_s) : databasePath, m_clock);
        m_progress = std::make_unique<Progress>(*m_database, *m_settings);
        reopenEditor();
    }

    // Builds a new editor over the same settings and progress, which is how a test makes it read
    // an avatar stored beforehand. The old one is reset first because `make_unique` would
    // otherwise construct the new editor while the old one is still alive.
    void reopenEditor() {
        m_editor.reset();
        // Counts how often the editor announces a change. The count belongs to the fixture and
        // carries on over reopened editors.
        m_editor = std::make_unique<AvatarEditor>(*m_settings, *m_progress, m_clock, m_work.work(),
                                                  [this] { ++m_changes; });
        m_editor->resize(320, 900);
        // The first XP read comes in.
        ASSERT_TRUE(databaseAnsweredAll(*m_database));
    }

    // Not usable once a test has reset `m_editor` to close the panel.
    AvatarEditor& editor() { return *m_editor; }
    // Searches by accessible name because the visible text changes with the state: the button
    // named "Etapa 1" reads "1 👁" when empty and "1 ● 👁" once it has pictures.
    template <typename W = QPushButton>
    W* named(const QString& name) {
        return findByAccessibleName<W>(m_editor.get(), name);
    }

    // Writes the event directly to the database and waits for the answer, so the XP is there
    // before the next step. The test chooses the ledger only through the avatar in use at that
    // moment.
    void earn(qint64 xp) {
        const auto done = answerOf<Nothing>(
            [&](QObject* c, auto cb) { m_database->addXpEvent(u"focus"_s, xp, xp, c, cb); });
        ASSERT_FALSE(done.isError());
    }

    // Chooses `pose` of the selected stage and lets its cut-out finish with `url`.
    void cutOut(const QString& pose, const QString& url) {
        // Marks where this run's calls begin, so that calls of earlier runs are not finished
        // again.
        const qsizetype before = m_work.cutOuts.size();
        // No file is written at this path: the fake only records it.
        editor().chooseImage(pose, m_dir.filePath(pose + u".png"_s));
        m_clock.advance(150);
        // A run covers every picture still chosen, not just the new one. Only the call for this
        // pose gets `url`; the others get grey, so that the run can complete.
        for (qsizetype i = before; i < m_work.cutOuts.size(); ++i)
            m_work.finish(
                i,
                {m_work.cutOuts[i].path.endsWith(pose + u".png"_s) ? url : webpUrl(Qt::gray), {}});
        // With a stage already filled this wait ends at once, and only the event processing after
        // it gives the new result a chance to arrive.
        ASSERT_TRUE(waitUntil([&] { return !editor().stages().isEmpty(); }));
        QCoreApplication::processEvents();
    }

    // Selecting first makes the typed text replace the old name. Real key clicks also emit
    // `textEdited`, which `setText` would not.
    void typeName(const QString& name) {
        named<QLineEdit>(u"Nombre"_s)->selectAll();
        QTest::keyClicks(named<QLineEdit>(u"Nombre"_s), name);
    }

    // Waits because many messages appear only after a database answer or a finished cut-out has
    // gone through the event loop. It returns a bool so that the caller decides whether a miss
    // ends the test.
    bool statusIs(const QString& text) {
        return waitUntil([&] { return editor().status() == text; }, 5000);
    }

    // The file is closed when `file` goes out of scope, so the contents are complete on disk
    // before the editor gets the path.
    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // The order of these members matters: they are destroyed from last to first, so the editor
    // goes before the progress, database, settings, fake and clock it uses, and the folder is
    // removed only after the database is gone.
    QTemporaryDir m_dir;
    ManualClock m_clock;
    FakeImageWork m_work;
    std::unique_ptr<SettingsStore> m_settings;
    std::unique_ptr<LocalDatabase> m_database;
    std::unique_ptr<Progress> m_progress;
    std::unique_ptr<AvatarEditor> m_editor;
    int m_changes = 0;
};

TEST_F(AvatarEditorTest, ShowsItsControlsAndTextsTopToBottom) {
    // Showing the panel activates its layout; the comparison of positions further down needs
    // widgets that have been placed.
    editor().show();
    EXPECT_EQ(
        findByNameStart<QLabel>(&editor(), u"Usando"_s)->text(),
        u"Usando Chispín. Puedes cambiarlo por el personaje que quieras, con sus evoluciones. "
        u"Las imágenes se procesan en esta PC y no se suben a ningún lado."_s);
    AvatarGuide& guide = *editor().findChild<AvatarGuide*>();
    EXPECT_EQ(named(u"Cómo crear tu avatar con Google AI Studio"_s)->text(),
              u"📖 Cómo crear tu avatar con Google AI Studio"_s);
    EXPECT_FALSE(guide.isOpen());
    EXPECT_EQ(named(u"Importar avatar"_s)->text(), u"📂 Importar avatar"_s);
    EXPECT_EQ(named<QLineEdit>(u"Nombre"_s)->placeholderText(), u"Mi avatar"_s);
    EXPECT_EQ(named(u"Etapa 1"_s)->text(), u"1 👁"_s) << "a new avatar starts at stage 1";
    EXPECT_EQ(named(u"Etapa 1"_s)->toolTip(), u"Sin imágenes · etapa actual"_s);
    EXPECT_EQ(named(u"Etapa 2"_s)->text(), u"2"_s);
    // Kept as a pointer because it is looked up by its stage 1 text, which changes as soon as
    // another stage is selected.
    QLabel* stageLine = findByAccessibleName<QLabel>(
        &editor(), u"Forma inicial. Es su etapa actual (0 XP). Empieza subiendo la imagen base."_s);
    // `isVisibleTo` asks whether the widget would show if the editor did, so the same check also
    // works in tests that never show the panel.
    EXPECT_FALSE(named<QLineEdit>(u"Nombre de esta evolución (opcional)"_s)->isVisibleTo(&editor()))
        << "stage 1 takes the avatar's name";
    EXPECT_EQ(named<PoseSlotButton>(u"3. Boca abierta"_s)->toolTip(),
              u"Elegir imagen: 3. Boca abierta"_s);
    EXPECT_FALSE(named(u"quitar 2. Ojos cerrados"_s)->isVisibleTo(&editor()));
    EXPECT_EQ(editor().toleranceText(), u"Limpieza del fondo: 40"_s);
    EXPECT_FALSE(named<QSlider>(u"Limpieza del fondo"_s)->isEnabled()) << "no picture waits";
    EXPECT_TRUE(named<QCheckBox>(u"Contorno oscuro (estilo pixel art)"_s)->isChecked());
    EXPECT_EQ(named<QCheckBox>(u"Contorno oscuro (estilo pixel art)"_s)->text(),
              u"Contorno oscuro (estilo pixel art)"_s);
    EXPECT_FALSE(named<AvatarPreview>(u"Vista previa"_s)->isVisibleTo(&editor()));
    EXPECT_FALSE(named(u"Usar este avatar"_s)->isEnabled());
    EXPECT_FALSE(named(u"Volver a Chispín"_s)->isVisibleTo(&editor()));

    const QList<QWidget*> order{findByNameStart<QLabel>(&editor(), u"Usando"_s),
                                named(u"Cómo crear tu avatar con Google AI Studio"_s),
                                named(u"Importar avatar"_s),
                                named<QLineEdit>(u"Nombre"_s),
                                named(u"Etapa 1"_s),
                                stageLine,
                                named<PoseSlotButton>(u"1. Base"_s),
                                named<QSlider>(u"Limpieza del fondo"_s),
                                named<QCheckBox>(u"Contorno oscuro (estilo pixel art)"_s),
                                named(u"Usar este avatar"_s)};
    // Positions are mapped into the editor because the widgets may have different parents. The
    // comparison is strict: two neighbours in this list that share a top edge would fail. A
    // failure prints the index of the lower one.
    for (qsizetype i = 1; i < order.size(); ++i)
        EXPECT_LT(order[i - 1]->mapTo(&editor(), QPoint()).y(),
                  order[i]->mapTo(&editor(), QPoint()).y())
            << i;

    named(u"Etapa 4"_s)->click();
    EXPECT_EQ(stageLine->text(), u"Evoluciona con 700 XP. Empieza subiendo la imagen base."_s);
    EXPECT_EQ(named<QLineEdit>(u"Nombre de esta evolución (opcional)"_s)->placeholderText(),
              u"Mi avatar Nv. 4"_s);
    EXPECT_TRUE(named<QLineEdit>(u"Nombre de esta evolución (opcional)"_s)->isVisibleTo(&editor()));
}

// Qt's own dialog stands in for the system's here (the offscreen platform has none).
TEST_F(AvatarEditorTest, TheFileChoosersAreTheSystemsInSpanishAndStartInThePictures) {
    // On a machine without a pictures folder the choosers are expected to start in the home
    // folder, so the test works out the same fallback.
    QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (pictures.isEmpty() || !QDir(pictures).exists())
        pictures = QDir::homePath();
    const struct {
        QAbstractButton* opener;
        QString title;
        QString filter;
    } cases[] = {
        {named<PoseSlotButton>(u"1. Base"_s), u"Elegir imagen"_s,
         u"Imágenes (*.png *.jpg *.jpeg *.webp)"_s},
        {named(u"Importar avatar"_s), u"Importar avatar"_s, u"Avatar (*.fantel-avatar.json)"_s},
    };
    editor().show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        // The click has to return while the dialog is open. A chooser run with `exec()` would hold
        // the test here, before it could look at the dialog or reject it.
        c.opener->click();
        QFileDialog* dialog = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            // Only a visible dialog counts, so the one rejected in the previous case is not picked
            // up if it still exists.
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (auto* found = qobject_cast<QFileDialog*>(window); found && found->isVisible())
                    dialog = found;
            }
            return dialog != nullptr;
        }));
        EXPECT_EQ(dialog->windowTitle(), c.title);
        EXPECT_EQ(dialog->nameFilters(), QStringList{c.filter});
        // Canonical paths make a symlinked pictures folder compare equal to its target.
        EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(pictures).canonicalPath());
        EXPECT_EQ(dialog->parentWidget(), nullptr) << "not styled by the panel";
        EXPECT_EQ(dialog->labelText(QFileDialog::Accept), u"Abrir"_s);
        EXPECT_EQ(dialog->labelText(QFileDialog::Reject), u"Cancelar"_s);
        dialog->reject();
        // Runs pending events, deferred deletions included, before the next chooser opens.
        QTest::qWait(0);
    }
}

TEST_F(AvatarEditorTest, ACopyButtonSaysCopiadoForOneAndAHalfSeconds) {
    AvatarGuide& guide = *editor().findChild<AvatarGuide*>();
    named(u"Cómo crear tu avatar con Google AI Studio"_s)->click();
    EXPECT_TRUE(guide.isOpen());
    for (const QString& label : {u"Copiar prompt 1"_s, u"Copiar prompt 2"_s, u"Copiar prompt 3"_s,
                                 u"Copiar prompt 4"_s, u"Copiar prompt de evolución"_s})
        EXPECT_EQ(named(label)->text(), label);

    named(u"Copiar prompt 3"_s)->click();
    EXPECT_TRUE(QGuiApplication::clipboard()->text().endsWith(
        u"Solo cambia esto: la boca está bien abierta, como si estuviera hablando. Deja todo lo "
        u"demás idéntico. No agregues texto ni otros elementos."_s));
    EXPECT_EQ(named(u"Copiar prompt 3"_s)->text(), u"Copiado ✓"_s);
    // The second copy comes at 1000 ms and resets button 3 at once, 500 ms before its time. Button
    // 1 has its own full 1500 ms: it still says "Copiado ✓" at 2499 ms and changes back at 2500
    // ms. Button 3's old deadline at 1500 ms must not cut that short.
    m_clock.advance(1000);
    named(u"Copiar prompt 1"_s)->click();
    EXPECT_EQ(named(u"Copiar prompt 3"_s)->text(), u"Copiar prompt 3"_s);
    EXPECT_EQ(named(u"Copiar prompt 1"_s)->text(), u"Copiado ✓"_s);
    m_clock.advance(1499);
    EXPECT_EQ(named(u"Copiar prompt 1"_s)->text(), u"Copiado ✓"_s);
    m_clock.advance(1);
    EXPECT_EQ(named(u"Copiar prompt 1"_s)->text(), u"Copiar prompt 1"_s);
}

TEST_F(AvatarEditorTest, PicturesAreCutOutAfterAPauseAndOvertakenRunsAreDropped) {
    editor().chooseImage(u"base"_s, u"/pics/base.png"_s);
    EXPECT_TRUE(named<QSlider>(u"Limpieza del fondo"_s)->isEnabled());
    // The base is chosen at 0 ms and the blink at 149 ms, so nothing may start at 298 ms and both
    // start at 299 ms. A pause that did not restart would have begun the base alone at 150 ms.
    m_clock.advance(149);
    editor().chooseImage(u"blink"_s, u"/pics/blink.png"_s);
    m_clock.advance(149);
    EXPECT_TRUE(m_work.cutOuts.isEmpty()) << "each change waits 150 ms afresh";
    m_clock.advance(1);
    // An ASSERT, because the lines below index the list and would read past its end if calls were
    // missing.
    ASSERT_EQ(m_work.cutOuts.size(), 2) << "every chosen picture in one run";
    EXPECT_EQ(m_work.cutOuts[0].tolerance, 40);

    named<QSlider>(u"Limpieza del fondo"_s)->setValue(60);
    EXPECT_EQ(editor().toleranceText(), u"Limpieza del fondo: 60"_s);
    m_clock.advance(150);
    ASSERT_EQ(m_work.cutOuts.size(), 4) << "the pictures stay chosen for the next tolerance";
    EXPECT_EQ(m_work.cutOuts[3].tolerance, 60);
    for (qsizetype i = 0; i < 4; ++i)
        EXPECT_EQ(m_work.cutOuts[i].promise->isCanceled(), i < 2) << "the overtaken run stops";

    // The overtaken run ends last but one: nothing of it is kept.
    m_work.finish(3, {webpUrl(Qt::blue), {}});
    m_work.finish(0, {webpUrl(Qt::red), {}});
    m_work.finish(1, {webpUrl(Qt::red), {}});
    // Call 3 has its result but call 2 of the same run has not, so the stages must still be empty:
    // a run is taken over only when all of its pictures are ready.
    ASSERT_TRUE(postedEventsRun());
    EXPECT_TRUE(editor().stages().isEmpty());
    m_work.finish(2, {webpUrl(Qt::green), {}});
    ASSERT_TRUE(waitUntil([&] { return !editor().stages().isEmpty(); }));
    // "fantel" is the key of stage 1, "umbrel" of stage 2 and "nocten" of stage 3.
    const StagePoses poses = editor().stages().value(u"fantel"_s);
    EXPECT_EQ(poses.base, webpUrl(Qt::green));
    EXPECT_EQ(poses.blink, webpUrl(Qt::blue));
    EXPECT_TRUE(named(u"Usar este avatar"_s)->isEnabled());
    ASSERT_TRUE(
        waitUntil([&] { return named<AvatarPreview>(u"Vista previa"_s)->sheet() != nullptr; }));
    EXPECT_EQ(m_work.sheets.last(), u"fantel"_s);
    EXPECT_EQ(named(u"Etapa 1"_s)->text(), u"1 ● 👁"_s);
    EXPECT_TRUE(named(u"quitar 2. Ojos cerrados"_s)->isVisibleTo(&editor()));
    EXPECT_FALSE(named(u"quitar 1. Base"_s)->isVisibleTo(&editor()))
        << "the first stage's base cannot be removed";

    // A run with a failing picture keeps none of its pictures and says why.
    editor().chooseImage(u"base"_s, u"/pics/base.png"_s);
    m_clock.advance(150);
    ASSERT_EQ(m_work.cutOuts.size(), 6) << "the same file again is processed again";
    const QString empty =
        u"No encontré el personaje: la imagen quedó vacía. Baja la limpieza del fondo."_s;
    // The base succeeds and the blink fails. The comparison with `poses` then proves that the
    // yellow base was dropped as well.
    m_work.finish(4, {webpUrl(Qt::yellow), {}});
    m_work.finish(5, {{}, empty});
    EXPECT_TRUE(statusIs(empty));
    EXPECT_EQ(editor().stages().value(u"fantel"_s), poses);

    // "quitar" drops the pose and its chosen picture.
    named(u"quitar 2. Ojos cerrados"_s)->click();
    // The pose is gone at once, before another cut-out runs. The next run has a single call, for
    // the base, which shows that the blink's chosen picture was forgotten too.
    EXPECT_TRUE(editor().stages().value(u"fantel"_s).blink.isEmpty());
    m_clock.advance(150);
    ASSERT_EQ(m_work.cutOuts.size(), 7);
    EXPECT_EQ(m_work.cutOuts[6].path, u"/pics/base.png"_s);

    // Closing the panel overtakes the run under way.
    m_editor.reset();
    EXPECT_TRUE(m_work.cutOuts[6].promise->isCanceled());
    // Finishing a call after its editor is gone must do no harm, since real picture work can also
    // end late.
    m_work.finish(6, {webpUrl(Qt::black), {}});
    ASSERT_TRUE(postedEventsRun());
    // Choosing, cutting out and removing pictures only edit the candidate. The change callback is
    // for avatars taken into use or put back.
    EXPECT_EQ(m_changes, 0);
}

TEST_F(AvatarEditorTest, AnImportIsAppliedWholeOrNotAtAll) {
    // Stored: stages 1 and 2.
    ASSERT_TRUE(saveCustomAvatar(*m_settings,
                                 CustomAvatar{u"Gata"_s,
                                              true,
                                              {{u"fantel"_s, {webpUrl(Qt::red), {}, {}, {}}},
                                               {u"umbrel"_s, {webpUrl(Qt::green), {}, {}, {}}}},
                                              {}}));
    reopenEditor();
    const auto stagesBefore = editor().stages();
    // WebP bytes under a PNG label: the import accepts them, and the fake never decodes a picture.
    const QString png =
        u"data:image/png;base64,"_s + QString::fromLatin1(webpBytes(Qt::blue).toBase64());
    // Three pictures over two stages, base and mouth for stage 1 and base for stage 3, which is
    // why three cut-outs are expected later. Stage 2 is absent, so its stored pictures must
    // survive.
    QJsonObject file{
        {u"fantelAvatar"_s, 1},
        {u"name"_s, u"Otra"_s},
        {u"outline"_s, false},
        {u"names"_s, QJsonObject{{u"nocten"_s, u"Eclipse"_s}}},
        {u"stages"_s, QJsonObject{{u"fantel"_s, QJsonObject{{u"base"_s, png}, {u"mouth"_s, png}}},
                                  {u"nocten"_s, QJsonObject{{u"base"_s, png}}}}}};
    QJsonObject bad = file;
    // Stage 1 stays valid and only stage 3 holds text that is not base64. An import that applied
    // stage after stage would already have changed stage 1 before it met the error.
    bad.insert(u"stages"_s,
               QJsonObject{{u"fantel"_s, QJsonObject{{u"base"_s, png}}},
                           {u"nocten"_s, QJsonObject{{u"base"_s, u"data:image/png;base64,@@"_s}}}});

    // A good import jumps to stage 1, so starting from stage 2 lets the test see that the rejected
    // file did not move the selection.
    named(u"Etapa 2"_s)->click();
    editor().importFile(writeFile(u"bad.json"_s, QJsonDocument(bad).toJson()));
    ASSERT_TRUE(statusIs(kInvalid));
    EXPECT_EQ(editor().stages(), stagesBefore);
    EXPECT_EQ(editor().selectedStage(), u"umbrel"_s);
    EXPECT_TRUE(named<QCheckBox>(u"Contorno oscuro (estilo pixel art)"_s)->isChecked());
    EXPECT_FALSE(named<QSlider>(u"Limpieza del fondo"_s)->isEnabled())
        << "nothing was made to wait";

    editor().importFile(writeFile(u"good.json"_s, QJsonDocument(file).toJson()));
    ASSERT_TRUE(
        statusIs(u"Importado en las etapas 1, 3; las demás no se tocaron. Revisa y toca "
                 u"\"Usar este avatar\"."_s));
    EXPECT_EQ(named<QLineEdit>(u"Nombre"_s)->text(), u"Gata"_s) << "a name already given stays";
    EXPECT_EQ(editor().selectedStage(), u"fantel"_s);
    EXPECT_FALSE(named<QCheckBox>(u"Contorno oscuro (estilo pixel art)"_s)->isChecked());
    EXPECT_EQ(editor().stages().keys(), QStringList{u"umbrel"_s})
        << "the imported stages' pictures wait for their cut-out; stage 2 is kept";

    m_clock.advance(150);
    ASSERT_EQ(m_work.cutOuts.size(), 3);
    for (qsizetype i = 0; i < 3; ++i) {
        // Cut-outs take a path, so each imported data URL has to be in a real file by the time its
        // call is made.
        EXPECT_TRUE(QFile::exists(m_work.cutOuts[i].path));
        m_work.finish(i, {webpUrl(Qt::cyan), {}});
    }
    // The import's message goes away once its cut-outs are in.
    ASSERT_TRUE(statusIs({}));
    // Keys come in alphabetical order, not stage order: "nocten" is stage 3 but stands before
    // "umbrel", stage 2.
    EXPECT_EQ(editor().stages().keys(), (QStringList{u"fantel"_s, u"nocten"_s, u"umbrel"_s}));
    EXPECT_EQ(editor().stages().value(u"fantel"_s).mouth, webpUrl(Qt::cyan));
    EXPECT_EQ(editor().candidate()->names.value(u"nocten"_s), u"Eclipse"_s);
}

TEST_F(AvatarEditorTest, AnAvatarTakenIntoUseHasItsOwnXpAndTheWayBackKeepsTheBuiltInOnes) {
    // Earned before any custom avatar is in use, so these 250 XP belong to the built-in character.
    // They must come back unchanged at the end.
    earn(250);
    typeName(u"Luna"_s);
    cutOut(u"base"_s, webpUrl(Qt::magenta));
    const QString newNote =
        u"Luna es nuevo: empieza desde 0 XP, en la etapa 1. Chispín y los demás avatares "
        u"conservan su progreso."_s;
    // The note is found by its full text among all labels, and it must also be visible: a hidden
    // label with the right text does not count.
    ASSERT_TRUE(waitUntil([&] {
        const QList<QLabel*> labels = editor().findChildren<QLabel*>();
        return std::any_of(labels.begin(), labels.end(), [&](QLabel* label) {
            return label->text() == newNote && label->isVisibleTo(&editor());
        });
    }));

    // Pressed from the keyboard: the focus comes back to the button once the switch is over.
    editor().show();
    // Keyboard focus is only given within an active window, so the test waits for activation
    // before it uses the key.
    QApplication::setActiveWindow(&editor());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor()));
    named(u"Usar este avatar"_s)->setFocus();
    QTest::keyClick(named(u"Usar este avatar"_s), Qt::Key_Space);
    EXPECT_NE(editor().focusWidget(), named(u"Usar este avatar"_s)) << "disabled while it switches";
    ASSERT_TRUE(statusIs(u"Listo ✓ Luna tiene 0 XP, así que se ve la etapa 1."_s));
    EXPECT_EQ(editor().focusWidget(), named(u"Usar este avatar"_s));
    EXPECT_EQ(m_changes, 1);
    EXPECT_EQ(loadCustomAvatar(*m_settings)->name, u"Luna"_s);
    // The ledger's key is made from the name in lower case, which is what lets another spelling of
    // it find the same XP later.
    EXPECT_EQ(m_settings->readSetting(SettingKeys::xpLedger)[u"active"].toString(),
              u"avatar:luna"_s);
    EXPECT_EQ(named(u"Volver a Chispín"_s)->text(), u"Volver a Chispín"_s);
    EXPECT_TRUE(named(u"Volver a Chispín"_s)->isVisibleTo(&editor()));
    EXPECT_TRUE(findByNameStart<QLabel>(&editor(), u"Usando"_s)
                    ->text()
                    .startsWith(u"Usando tu avatar: Luna. "_s));

    // These 120 XP go to Luna's ledger. The way back therefore reports 250 XP and not 370.
    earn(120);
    named(u"Volver a Chispín"_s)->click();
    ASSERT_TRUE(statusIs(u"Volviste a Chispín, con sus 250 XP."_s));
    EXPECT_EQ(m_changes, 2);
    EXPECT_FALSE(loadCustomAvatar(*m_settings));
    EXPECT_FALSE(named(u"Volver a Chispín"_s)->isVisibleTo(&editor()));
    EXPECT_TRUE(editor().candidate()) << "the edited avatar stays in the editor";

    // Spaces and capitals differ from "Luna", yet the key is the same. The shown name follows the
    // new spelling without the spaces, and with 120 XP the avatar stands at stage 2, which has no
    // name of its own and so reads "luna Nv. 2".
    typeName(u"  luna "_s);
    named(u"Usar este avatar"_s)->click();
    ASSERT_TRUE(statusIs(u"Listo ✓ luna Nv. 2 tiene 120 XP, así que se ve la etapa 2."_s))
        << "the same name, however written, resumes its XP";
    EXPECT_EQ(m_changes, 3);
}

TEST_F(AvatarEditorTest, AnAvatarTooLargeForTheStoreLeavesEverythingAsItWas) {
    // It would fit in the store's room, but not beside the room kept for the other settings.
    const QString large =
        u"data:image/webp;base64,"_s + QString(SettingsStore::kDefaultRoom - 64 * 1024, u'A');
    // The fake hands this text over as a finished cut-out, so it never has to be a real picture;
    // only its length matters.
    cutOut(u"base"_s, large);
    named(u"Usar este avatar"_s)->click();
    // Read without waiting: the refusal is already there when the click returns, with no database
    // answer needed.
    EXPECT_EQ(editor().status(),
              u"No hay espacio para tantas imágenes. Quita algunas poses extra "
              u"y prueba de nuevo."_s);
    EXPECT_FALSE(loadCustomAvatar(*m_settings));
    EXPECT_FALSE(editor().isInUse());
    EXPECT_EQ(m_changes, 0);
}

TEST_F(AvatarEditorTest, AFailedLedgerSwitchIsReportedNotHiddenBehindListo) {
    // A database that cannot be opened: its folder is a file.
    const QString blocker = writeFile(u"blocker"_s, "x");
    // The failed opening still counts as an answer, since `databaseAnsweredAll` ignores the
    // result, so the editor is built as usual and the trouble first shows in the switch below.
    open(blocker + u"/asistente.db"_s);
    typeName(u"Luna"_s);
    cutOut(u"base"_s, webpUrl(Qt::magenta));
    named(u"Usar este avatar"_s)->click();
    ASSERT_TRUE(
        statusIs(u"Ahora te acompaña Luna, pero no pude darle su propia XP: sigue sumando "
                 u"a la del personaje anterior."_s));
    EXPECT_TRUE(loadCustomAvatar(*m_settings)) << "the avatar itself is stored and in use";
    // The change is announced although the ledger switch failed, because the character on show is
    // a different one now.
    EXPECT_EQ(m_changes, 1);
}

}  // namespace
