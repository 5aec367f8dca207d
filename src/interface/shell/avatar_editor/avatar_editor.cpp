/*
 * Lets the user put together an avatar from pictures per stage and pose, preview it and switch
 * between it and the built-in mascot. Edits live in members (m_stages, m_names, m_outline,
 * m_selected) and reach the store only through m_switch. Chosen or imported pictures go to m_runs,
 * which hands back cut-outs that storeCutOuts files into m_stages. After a change, refresh()
 * redraws the controls from the members and rebuildPreview() orders a new sheet. Imports, XP reads
 * and sheet builds finish later, so each carries a run number and an outdated answer is dropped.
 */
#include "avatar_editor.h"

#include "avatar/avatar_image_pool.h"
#include "avatar/avatar_store.h"
#include "avatar/cut_out_runs.h"
#include "avatar/display_names.h"
#include "avatar/evolution_stages.h"
#include "avatar/pose_slots.h"
#include "avatar_guide.h"
#include "avatar_preview.h"
#include "clock.h"
#include "companion/ledger_store.h"
#include "companion/progress.h"
#include "companion/stage_for_xp.h"
#include "companion/xp_ledger.h"
#include "interface_logging.h"
#include "pose_slot_button.h"
#include "shell/kit/accessible_roles.h"
#include "shell/kit/file_chooser.h"
#include "shell/kit/form_look.h"
#include "shell/kit/look.h"
#include "shell/settings/name_field.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::StringLiterals;

namespace {

const QString kFirstStage = kEvolutionStageKeys[0].toString();
const QString kDefaultAvatarName = u"Mi avatar"_s;
const QString kInvalidFile = u"Ese archivo no es un avatar válido (.fantel-avatar.json)."_s;
const QString kNoRoom =
    u"No hay espacio para tantas imágenes. Quita algunas poses extra y prueba de nuevo."_s;

constexpr int kSlotGap = 6;
// Whole gaps above the slots and the preview. The main layout already puts look::kSectionSpacing
// between its rows, so the places that use these two subtract it and add only the rest.
constexpr int kSlotsAbove = 8;
constexpr int kPreviewAbove = 8;
constexpr int kPreviewMax = 180;
constexpr int kSlotColumns = 4;

// Rules of this section on top of the panel's: the chosen chip, the stage tabs' spacing, the
// switch's text beside its box.
QString sectionStyle() {
    // The selectors match dynamic properties: "look" is set by chip(), "on" by setOn() and "tab"
    // by buildStageTabs(). Renaming one there without changing it here silently loses the style.
    return u"QPushButton[look=\"chip\"][on=\"true\"] { background: %1; color: %2; }"
           u"QPushButton[tab=\"true\"] { padding: 2px 5px; }"
           u"QCheckBox { spacing: 8px; }"_s.arg(look::kAccent.name(), look::kBorder.name());
}

// Stage numbers start at 1 and the array at 0, so stage 1 is index 0. A number of 0 would wrap to
// a huge index; callers keep it at 1 or above.
QString stageKey(int number) {
    return kEvolutionStageKeys[static_cast<std::size_t>(number - 1)].toString();
}

// Cell side of a stage's sheet in art pixels, twice over, at most 180.
int previewSide(const QString& stage) {
    return evolutionStageNumber(stage) <= 2 ? 128 : kPreviewMax;
}

// A style sheet does not look at a changed property again by itself, hence the unpolish and
// polish. The early return spares that work, as refreshTabs() calls this for each tab at every
// refresh. A button that never had the property counts as off.
void setOn(QPushButton* button, bool on) {
    if (button->property("on").toBool() == on)
        return;
    button->setProperty("on", on);
    button->style()->unpolish(button);
    button->style()->polish(button);
}

QLabel* wrapped(const QString& text, const QString& lookName, QWidget* parent) {
    QLabel* label = look::plainLabel(text, lookName, parent);
    label->setWordWrap(true);
    return label;
}

QPushButton* chip(const QString& text) {
    auto* button = new QPushButton(text);
    button->setProperty("look", u"chip"_s);
    button->setCursor(Qt::PointingHandCursor);
    button->setAccessibleName(accessibleText(text));
    return button;
}

}  // namespace

// The stored avatar is read before the widgets are built, since the name field and the outline
// switch start from it. The calls at the end need the widgets: readXp() takes the name from
// m_name, and refresh() touches nearly every control made above.
AvatarEditor::AvatarEditor(SettingsStore& settings, Progress& progress, Clock& clock,
                           AvatarImageWork work, std::function<void()> onChange, QWidget* parent)
    : QWidget(parent),
      m_settings(settings),
      m_progress(progress),
      m_switch(settings, progress),
      m_work(std::move(work)),
      m_onChange(std::move(onChange)),
      m_runs(new CutOutRuns(clock, m_work.cutOut, this)),
      m_selected(kFirstStage) {
    const std::optional<CustomAvatar> stored = loadCustomAvatar(settings);
    m_inUse = stored.has_value();
    m_storedName = stored ? stored->name : QString();
    m_names = stored ? stored->names : StageNames();
    // With no avatar stored the editor starts with the outline on and no pictures.
    m_outline = stored ? stored->outline : true;
    m_stages = stored ? stored->stages : QMap<QString, StagePoses>();

    setStyleSheet(sectionStyle());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(look::kSectionSpacing);
    m_intro = wrapped({}, u"hint"_s, this);
    layout->addWidget(m_intro);
    m_guide = new AvatarGuide(clock);
    layout->addWidget(m_guide);
    layout->addLayout(buildImport());
    layout->addLayout(buildNameField());
    layout->addWidget(buildStageTabs());
    m_stageLine = wrapped({}, u"hint"_s, this);
    layout->addWidget(m_stageLine);
    layout->addWidget(buildStageNameField());
    layout->addWidget(buildSlots());
    layout->addLayout(buildTolerance());
    layout->addWidget(buildOutlineSwitch());
    layout->addSpacing(kPreviewAbove - look::kSectionSpacing);
    layout->addWidget(buildPreview(clock));
    layout->addLayout(buildActions());
    m_newNote = wrapped({}, u"hint"_s, this);
    layout->addWidget(m_newNote);
    m_status = wrapped({}, u"hint"_s, this);
    layout->addWidget(m_status);
    // Height the wrapped lines leave over goes below them, not between the controls.
    layout->addStretch();

    connect(m_runs, &CutOutRuns::cutOut, this, &AvatarEditor::storeCutOuts);
    connect(m_runs, &CutOutRuns::failed, this, &AvatarEditor::setStatus);

    readXp();
    refresh();
    rebuildPreview();
}

QLayout* AvatarEditor::buildImport() {
    m_import = chip(u"📂 Importar avatar"_s);
    connect(m_import, &QPushButton::clicked, this, &AvatarEditor::pickImport);
    auto* row = new QHBoxLayout;
    row->addWidget(m_import);
    row->addStretch();
    return row;
}

QLayout* AvatarEditor::buildNameField() {
    m_name = new QLineEdit(this);
    QLabel* label = look::plainLabel(u"Nombre"_s, u"term"_s, this);
    label->setBuddy(m_name);
    m_name->setAccessibleName(u"Nombre"_s);
    m_name->setPlaceholderText(kDefaultAvatarName);
    m_name->setText(m_storedName);
    m_name->setContextMenuPolicy(Qt::PreventContextMenu);
    limitToName(*m_name);
    // textEdited fires for typing but not for setText(), so code that sets the name has to call
    // readXp() itself, as applyImport() does. The XP belongs to a name, so a changed name needs a
    // new read.
    connect(m_name, &QLineEdit::textEdited, this, [this] {
        readXp();
        refresh();
    });
    auto* box = new QVBoxLayout;
    box->setSpacing(look::kFieldLabelGap);
    box->addWidget(label);
    box->addWidget(m_name);
    return box;
}

QWidget* AvatarEditor::buildStageNameField() {
    m_stageNameRow = new QWidget(this);
    m_stageName = new QLineEdit(m_stageNameRow);
    const QString labelText = u"Nombre de esta evolución (opcional)"_s;
    QLabel* label = look::plainLabel(labelText, u"term"_s, m_stageNameRow);
    label->setBuddy(m_stageName);
    m_stageName->setAccessibleName(labelText);
    m_stageName->setContextMenuPolicy(Qt::PreventContextMenu);
    limitToName(*m_stageName);
    // The text goes under the stage selected at that moment. refresh() fills this field through
    // setText(), which does not fire textEdited, so changing tabs writes nothing into m_names.
    connect(m_stageName, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_names.insert(m_selected, text); });
    auto* box = new QVBoxLayout(m_stageNameRow);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(look::kFieldLabelGap);
    box->addWidget(label);
    box->addWidget(m_stageName);
    return m_stageNameRow;
}

QLayout* AvatarEditor::buildTolerance() {
    m_toleranceLabel = look::plainLabel({}, {}, this);
    m_tolerance = new QSlider(Qt::Horizontal, this);
    m_tolerance->setRange(kMinCutOutTolerance, kMaxCutOutTolerance);
    m_tolerance->setSingleStep(1);
    m_tolerance->setPageStep(1);
    m_tolerance->setValue(kDefaultCutOutTolerance);
    m_tolerance->setAccessibleName(u"Limpieza del fondo"_s);
    m_toleranceLabel->setBuddy(m_tolerance);
    // Connected after setValue(), so the starting value is not passed to m_runs; only later moves
    // of the slider are.
    connect(m_tolerance, &QSlider::valueChanged, this, [this](int value) {
        m_runs->setTolerance(value);
        refresh();
    });
    auto* box = new QVBoxLayout;
    box->setContentsMargins(0, 0, 0, look::kSliderBelow);
    box->setSpacing(look::kSliderLabelGap);
    box->addWidget(m_toleranceLabel);
    box->addWidget(m_tolerance);
    return box;
}

QWidget* AvatarEditor::buildOutlineSwitch() {
    m_outlineBox = new QCheckBox(u"Contorno oscuro (estilo pixel art)"_s, this);
    m_outlineBox->setAccessibleName(m_outlineBox->text());
    m_outlineBox->setCursor(Qt::PointingHandCursor);
    m_outlineBox->setChecked(m_outline);
    // toggled also fires when code changes the box, which is why applyImport() blocks its signals
    // while it sets it.
    connect(m_outlineBox, &QCheckBox::toggled, this, [this](bool on) {
        m_outline = on;
        rebuildPreview();
    });
    return m_outlineBox;
}

QWidget* AvatarEditor::buildPreview(Clock& clock) {
    m_preview = new AvatarPreview(clock, this);
    m_preview->setAccessibleName(u"Vista previa"_s);
    // Another animation comes from the same sheet, so the one at hand is shown again without a new
    // build. Until the first build has finished there is no sheet and nothing happens.
    connect(m_preview, &AvatarPreview::animationChosen, this, [this] {
        if (m_preview->sheet())
            m_preview->showSheet(m_preview->sheet());
    });
    return m_preview;
}

QLayout* AvatarEditor::buildActions() {
    m_use = chip(u"Usar este avatar"_s);
    // Left without a text here: it names the built-in mascot, which refresh() looks up each time.
    m_back = chip({});
    connect(m_use, &QPushButton::clicked, this, &AvatarEditor::useAvatar);
    connect(m_back, &QPushButton::clicked, this, &AvatarEditor::goBack);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, look::kChipsAbove - look::kSectionSpacing, 0, 0);
    row->setSpacing(look::kChipGap);
    row->addWidget(m_use);
    row->addWidget(m_back);
    row->addStretch();
    return row;
}

AvatarEditor::~AvatarEditor() = default;

QWidget* AvatarEditor::buildStageTabs() {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(look::kChipGap);
    layout->addWidget(look::plainLabel(u"Etapa"_s, u"hint"_s, row));
    for (int number = 1; number <= static_cast<int>(kEvolutionStageKeys.size()); ++number) {
        QPushButton* tab = chip(QString::number(number));
        tab->setProperty("tab", true);
        tab->setAccessibleName(u"Etapa %1"_s.arg(number));
        connect(tab, &QPushButton::clicked, this,
                [this, number] { selectStage(stageKey(number)); });
        layout->addWidget(tab);
        // Tabs are appended in stage order, and refreshTabs() relies on it: the tab of stage n is
        // m_tabs[n - 1].
        m_tabs.append(tab);
    }
    layout->addStretch();
    return row;
}

QWidget* AvatarEditor::buildSlots() {
    auto* grid = new QWidget;
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, kSlotsAbove - look::kSectionSpacing, 0, 0);
    layout->setHorizontalSpacing(kSlotGap);
    layout->setVerticalSpacing(kSlotGap);
    int column = 0;
    // One column per pose, all in row 0. The buttons are also kept by pose key in m_slots and
    // m_remove, where refreshSlots() finds them for the selected stage.
    for (const PoseSlot& slot : kPoseSlots) {
        const QString pose = slot.key.toString();
        auto* cell = new QWidget;
        auto* cellLayout = new QVBoxLayout(cell);
        cellLayout->setContentsMargins(0, 0, 0, 0);
        cellLayout->setSpacing(1);
        auto* button = new PoseSlotButton;
        button->setToolTip(u"Elegir imagen: "_s + slot.label.toString());
        button->setAccessibleName(slot.label.toString());
        connect(button, &PoseSlotButton::clicked, this, [this, pose] { pickImage(pose); });
        QLabel* label = wrapped(slot.label.toString(), {}, cell);
        label->setAlignment(Qt::AlignHCenter);
        label->setFont(look::font(look::kSmallPx));
        QLabel* hint = wrapped(slot.hint.toString(), u"hint"_s, cell);
        hint->setAlignment(Qt::AlignHCenter);
        QPushButton* remove = new QPushButton(u"quitar"_s);
        remove->setProperty("look", u"link"_s);
        remove->setCursor(Qt::PointingHandCursor);
        remove->setAccessibleName(u"quitar "_s + slot.label.toString());
        connect(remove, &QPushButton::clicked, this, [this, pose] { removePose(pose); });
        cellLayout->addWidget(button, 0, Qt::AlignHCenter);
        cellLayout->addWidget(label);
        cellLayout->addWidget(hint);
        cellLayout->addWidget(remove, 0, Qt::AlignHCenter);
        layout->addWidget(cell, 0, column, Qt::AlignTop);
        layout->setColumnStretch(column, 1);
        ++column;
        m_slots.insert(pose, button);
        m_remove.insert(pose, remove);
    }
    // The slots are laid out as a single row of four. Another pose stops the build here, so that
    // the width of the row is thought over first.
    static_assert(kPoseSlots.size() == kSlotColumns);
    return grid;
}

// --- Choosing and importing pictures ---

void AvatarEditor::pickImage(const QString& pose) {
    emit filePickerOpening();
    // The stage is kept from the moment the chooser opens. A tab chosen before the file is picked
    // therefore does not move the picture to another stage.
    const QString stage = m_selected;
    chooseFile(this, u"Elegir imagen"_s, u"Imágenes (*.png *.jpg *.jpeg *.webp)"_s,
               [this, stage, pose](const QString& path) {
                   m_runs->choose({stage, pose}, path);
                   refresh();
               });
}

void AvatarEditor::pickImport() {
    emit filePickerOpening();
    chooseFile(this, u"Importar avatar"_s, u"Avatar (*.fantel-avatar.json)"_s,
               [this](const QString& path) { importFile(path); });
}

// Takes a path directly, without the file chooser, for the stage selected now.
void AvatarEditor::chooseImage(const QString& pose, const QString& path) {
    m_runs->choose({m_selected, pose}, path);
    refresh();
}

// Reads and unpacks the file on the image pool, then applies it on the editor's thread. The pool's
// function captures only copies of two strings and not the editor, so it can outlive it; the
// continuation is bound to the editor and does not run once that is gone. The run number also
// names the folder, so two imports never write over each other's pictures.
void AvatarEditor::importFile(const QString& path) {
    const quint64 import = ++m_importRun;
    const QString folder = m_files.filePath(QString::number(import));
    QtConcurrent::run(&avatarImagePool(), [path, folder]() -> std::optional<ImportedFiles> {
        std::optional<AvatarFileContents> contents = readAvatarFileAt(path);
        if (!contents || !QDir().mkpath(folder))
            return std::nullopt;
        ImportedFiles files;
        for (const AvatarFileImage& image : std::as_const(contents->images)) {
            // The third import puts the base picture of stage "fantel" in 3/fantel-base below
            // m_files.
            const QString file = folder + u'/' + image.stage + u'-' + image.pose;
            QFile out(file);
            // A short write counts as a failure, and one failed picture gives up the whole import,
            // so applyImport() never sees half of an avatar.
            if (!out.open(QIODevice::WriteOnly) || out.write(image.bytes) != image.bytes.size()) {
                qCWarning(lcAvatar)
                    << "an imported picture could not be written:" << out.errorString();
                return std::nullopt;
            }
            files.paths[image.stage].insert(image.pose, file);
        }
        // The pictures are on disk by now. Their bytes are let go, and the result carries only the
        // paths.
        contents->images.clear();
        files.contents = std::move(*contents);
        return files;
    }).then(this, [this, import](const std::optional<ImportedFiles>& files) {
        // If import 2 starts while 1 is still being read, 1 finds m_importRun at 2 and is dropped,
        // whether it worked or not.
        if (import != m_importRun)
            return;
        if (files)
            applyImport(*files);
        else
            setStatus(kInvalidFile);
    });
}

// Lays an imported file over what is being edited. A name already typed wins over the file's,
// stage names are merged with the file's on top, and the outline is taken from the file. The file
// must hold at least one stage, because the first one becomes the selected tab.
void AvatarEditor::applyImport(const ImportedFiles& files) {
    const AvatarFileContents& contents = files.contents;
    if (m_name->text().trimmed().isEmpty() && contents.name)
        m_name->setText(*contents.name);
    for (auto it = contents.names.begin(); it != contents.names.end(); ++it)
        m_names.insert(it.key(), it.value());
    m_outline = contents.outline;
    // Without the block, toggled would order a preview here, with the old stage selected and the
    // old pictures still in place.
    m_outlineBox->blockSignals(true);
    m_outlineBox->setChecked(m_outline);
    m_outlineBox->blockSignals(false);
    m_selected = contents.stages.first();
    QStringList numbers;
    for (const QString& stage : contents.stages) {
        // The old cut-outs of the stage go at once and the new ones arrive through storeCutOuts().
        // Until then the stage counts as empty; if it is the first stage, candidate() gives none
        // and the avatar cannot be used yet.
        m_stages.remove(stage);
        m_runs->replaceStage(stage, files.paths.value(stage));
        numbers.append(QString::number(evolutionStageNumber(stage)));
    }
    setStatus(
        u"Importado en las etapas %1; las demás no se tocaron. Revisa y toca \"Usar este "
        u"avatar\"."_s.arg(numbers.join(u", "_s)));
    // Setting the name above fires no textEdited, so the XP of a name taken from the file has to
    // be asked for here.
    readXp();
    refresh();
    rebuildPreview();
}

void AvatarEditor::selectStage(const QString& stage) {
    m_selected = stage;
    refresh();
    rebuildPreview();
}

// The pose is given up in both places that may hold it: the runs in m_runs and the finished
// cut-outs in m_stages. A stage left equal to an empty StagePoses loses its entry, as if it had
// never been filled.
void AvatarEditor::removePose(const QString& pose) {
    m_runs->drop({m_selected, pose});
    auto it = m_stages.find(m_selected);
    if (it != m_stages.end()) {
        poseImage(*it, pose).clear();
        if (*it == StagePoses())
            m_stages.erase(it);
    }
    refresh();
    rebuildPreview();
}

// The keys are (stage, pose) pairs and need not belong to the selected tab. Indexing m_stages
// creates the entry of a stage that had no pictures yet.
void AvatarEditor::storeCutOuts(const QMap<std::pair<QString, QString>, QString>& images) {
    for (auto it = images.begin(); it != images.end(); ++it)
        poseImage(m_stages[it.key().first], it.key().second) = it.value();
    setStatus({});
    refresh();
    rebuildPreview();
}

// --- Taking the avatar into use, going back ---

void AvatarEditor::useAvatar() {
    // None while the first stage has no pictures. The button is then disabled as well, so this
    // guards calls that do not come from a click.
    const std::optional<CustomAvatar> avatar = candidate();
    if (!avatar || m_switching)
        return;
    if (const std::optional<QString> refused = m_switch.toCustom(*avatar, whenSwitched())) {
        setStatus(*refused);
        return;
    }
    // Set only once the switch was accepted: m_storedName is the name of the avatar in use, which
    // the intro shows while the field may already hold another.
    m_storedName = avatar->name;
    startSwitch(true);
}

void AvatarEditor::goBack() {
    if (m_switching)
        return;
    if (const std::optional<QString> refused = m_switch.toBuiltIn(whenSwitched())) {
        setStatus(*refused);
        return;
    }
    startSwitch(false);
}

// Called after m_switch has accepted the change, and ended by finishChange(). The callback from
// whenSwitched() must therefore come later than this call; coming earlier, it would leave
// m_switching on and both buttons disabled.
void AvatarEditor::startSwitch(bool inUse) {
    m_inUse = inUse;
    m_switching = true;
    refresh();
}

AvatarSwitch::Done AvatarEditor::whenSwitched() {
    // The shell hears of the change even when the panel closes meanwhile: the avatar in use is
    // stored already.
    QPointer<AvatarEditor> self(this);
    // m_onChange is copied into the callback because the member goes with the editor, while
    // QPointer turns null then. An editor still open is brought up to date before onChange() runs.
    return [self, onChange = m_onChange](const QString& status) {
        if (self) {
            self->setStatus(status);
            self->finishChange();
        }
        onChange();
    };
}

void AvatarEditor::finishChange() {
    m_switching = false;
    ++m_version;
    readXp();
    refresh();
}

// The label is hidden while empty, so that it takes no space in the layout. Failures reported by
// m_runs arrive here directly.
void AvatarEditor::setStatus(const QString& text) {
    m_status->setText(text);
    m_status->setVisible(!text.isEmpty());
}

QString AvatarEditor::status() const {
    return m_status->text();
}

// --- What the editor shows ---

QString AvatarEditor::avatarName() const {
    const QString name = m_name->text().trimmed();
    return name.isEmpty() ? kDefaultAvatarName : name;
}

// The avatar as edited now, not as stored. Only the first stage must have pictures; a later one
// may be empty and then uses those of an earlier stage, as refreshStageLine() tells the user.
std::optional<CustomAvatar> AvatarEditor::candidate() const {
    if (!m_stages.value(kFirstStage).hasImages())
        return std::nullopt;
    return CustomAvatar{avatarName(), m_outline, m_stages, m_names};
}

// None until an XP read has succeeded. Compared with a stage key, none is never equal, so no tab
// is marked as the current one meanwhile.
std::optional<QString> AvatarEditor::currentStage() const {
    if (!m_xp)
        return std::nullopt;
    return stageForXp(*m_xp).species;
}

// Typing "Ana" starts three reads, and only the answer to the third is taken. A failed read leaves
// the XP unknown rather than 0. The answer calls refresh(), so refresh() must never call this in
// turn: the two would go on without end.
void AvatarEditor::readXp() {
    const quint64 read = ++m_xpRead;
    m_progress.avatarXp(avatarKey(avatarName()), this, [this, read](const DbResult<qint64>& xp) {
        if (read != m_xpRead)
            return;
        m_xp = xp.isError() ? std::nullopt : std::optional<qint64>(xp.value());
        refresh();
    });
}

// Orders the sheet of the selected stage. Clicking quickly through the tabs starts several builds,
// and only the last one is shown. When that one fails, the preview keeps the sheet it had and the
// reason goes to the log.
void AvatarEditor::rebuildPreview() {
    const std::optional<CustomAvatar> avatar = candidate();
    m_preview->setVisible(avatar.has_value());
    if (!avatar || !m_work.buildSheet)
        return;
    const quint64 build = ++m_sheetBuild;
    const QString stage = m_selected;
    m_work.buildSheet(*avatar, stage)
        ->whenFinished(this, [this, build, stage](const SheetResult& result) {
            if (build != m_sheetBuild)
                return;
            if (!result.sheet) {
                qCWarning(lcAvatar).noquote()
                    << "the preview of" << stage << "could not be built:" << result.error;
                return;
            }
            // The side follows the stage the sheet was built for, captured at the start, rather
            // than the one selected now.
            m_preview->setSide(previewSide(stage));
            m_preview->showSheet(result.sheet);
        });
}

// Redraws the controls from the members without changing any of the avatar's data, so it may be
// called after any change. It does not build a sheet: whoever changes pictures, stage or outline
// calls rebuildPreview() as well.
void AvatarEditor::refresh() {
    const QString builtIn = builtInName(m_settings);
    const QString using_ =
        m_inUse
            ? u"Usando tu avatar: %1."_s.arg(m_storedName.isEmpty() ? m_name->text() : m_storedName)
            : u"Usando %1."_s.arg(builtIn);
    m_intro->setText(using_ +
                     u" Puedes cambiarlo por el personaje que quieras, con sus evoluciones. Las "
                     u"imágenes se procesan en esta PC y no se suben a ningún lado."_s);
    refreshTabs();
    refreshStageLine();

    const int number = evolutionStageNumber(m_selected);
    // The first stage has no name field of its own. For the second, the placeholder reads "Mi
    // avatar Nv. 2" while no avatar name is given.
    m_stageNameRow->setVisible(number > 1);
    // Only when it differs: a refresh while the user types keeps the cursor where it is.
    if (m_stageName->text() != m_names.value(m_selected))
        m_stageName->setText(m_names.value(m_selected));
    // Both values go into a single arg() call, which replaces them in one pass. With two chained
    // calls, a "%2" typed in the avatar's name would be replaced too.
    m_stageName->setPlaceholderText(u"%1 Nv. %2"_s.arg(avatarName(), QString::number(number)));

    refreshSlots();
    m_tolerance->setEnabled(m_runs->hasPending());
    m_toleranceLabel->setText(toleranceText());

    const std::optional<CustomAvatar> avatar = candidate();
    m_preview->setVisible(avatar.has_value());
    m_back->setText(u"Volver a "_s + builtIn);
    m_back->setAccessibleName(m_back->text());
    m_back->setVisible(m_inUse);
    // Disabling a button that has the focus takes the focus from it, and a switch disables both,
    // so the change is made through m_focusReturn with m_switching as its condition.
    m_focusReturn.apply(m_switching, [&] {
        m_use->setEnabled(avatar.has_value() && !m_switching);
        m_back->setEnabled(!m_switching);
    });
    const bool isNew = avatar && isNewAvatar(m_settings, avatarKey(avatar->name));
    m_newNote->setVisible(isNew);
    if (isNew)
        m_newNote->setText(
            u"%1 es nuevo: empieza desde 0 XP, en la etapa 1. %2 y los demás "
            u"avatares conservan su progreso."_s.arg(avatar->name, builtIn));
    // The constructor never calls setStatus(), so its first refresh is what hides the empty label.
    m_status->setVisible(!m_status->text().isEmpty());
}

// The marks are independent: a stage with pictures that is also the current one reads "2 ● 👁",
// whichever tab is selected. Pictures count as soon as they are in m_stages, before the avatar is
// taken into use.
void AvatarEditor::refreshTabs() {
    const std::optional<QString> current = currentStage();
    for (int number = 1; number <= m_tabs.size(); ++number) {
        const QString stage = stageKey(number);
        const bool images = m_stages.value(stage).hasImages();
        const bool isCurrent = current == stage;
        QPushButton* tab = m_tabs[number - 1];
        tab->setText(QString::number(number) + (images ? u" ●"_s : QString()) +
                     (isCurrent ? u" 👁"_s : QString()));
        tab->setToolTip((images ? u"Tiene imágenes"_s : u"Sin imágenes"_s) +
                        (isCurrent ? u" · etapa actual"_s : QString()));
        setOn(tab, stage == m_selected);
    }
}

void AvatarEditor::refreshStageLine() {
    const int number = evolutionStageNumber(m_selected);
    QString line =
        number == 1
            ? u"Forma inicial."_s
            : u"Evoluciona con %1 XP."_s.arg(kStageMinXp[static_cast<std::size_t>(number - 1)]);
    if (m_xp && currentStage() == m_selected)
        line += u" Es su etapa actual (%1 XP)."_s.arg(*m_xp);
    if (!m_stages.value(m_selected).hasImages()) {
        int earlier = number - 1;
        // Walks down to the nearest earlier stage with pictures: from stage 3 with pictures only
        // in stage 1, it passes 2 and stops at 1. Reaching 0 means there is none. The bound is
        // tested first, so stageKey() is never asked for stage 0.
        while (earlier >= 1 && !m_stages.value(stageKey(earlier)).hasImages())
            --earlier;
        line += earlier >= 1 ? u" Sin imágenes: usa las de la etapa %1, más grande."_s.arg(earlier)
                             : u" Empieza subiendo la imagen base."_s;
    }
    m_stageLine->setText(line);
}

void AvatarEditor::refreshSlots() {
    const StagePoses poses = m_stages.value(m_selected);
    for (const PoseSlot& slot : kPoseSlots) {
        const QString pose = slot.key.toString();
        const bool has = !poseImage(poses, pose).isEmpty();
        m_slots.value(pose)->setImage(poseImage(poses, pose));
        // The base picture of the first stage gets no remove button. It can be replaced by
        // choosing another, but not taken away here.
        m_remove.value(pose)->setVisible(has && !(m_selected == kFirstStage && pose == u"base"));
    }
}

QString AvatarEditor::toleranceText() const {
    return u"Limpieza del fondo: %1"_s.arg(m_tolerance->value());
}
