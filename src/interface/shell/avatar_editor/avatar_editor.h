#pragma once

#include "avatar/avatar_file.h"
#include "avatar/avatar_image_work.h"
#include "avatar/avatar_switch.h"
#include "avatar/custom_avatar.h"
#include "shell/kit/focus_return.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QTemporaryDir>
#include <QWidget>

#include <functional>
#include <optional>

class AvatarGuide;
class AvatarPreview;
class Clock;
class CutOutRuns;
class PoseSlotButton;
class Progress;
class QCheckBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QSlider;
class SettingsStore;

// The "Avatar" section: the user's own character, built from pictures cut out on this machine,
// one stage at a time, previewed, and taken into use with an XP of its own; or the way back to
// the built-in mascot with its XP as it was.
//
// What is edited lives here until "Usar este avatar" stores it; the editor is made from what is
// stored each time the panel opens. `onChange` is called once the avatar in use changed and its
// XP was switched, even when the panel closed meanwhile.
class AvatarEditor final : public QWidget {
    Q_OBJECT
public:
    AvatarEditor(SettingsStore& settings, Progress& progress, Clock& clock, AvatarImageWork work,
                 std::function<void()> onChange, QWidget* parent = nullptr);
    ~AvatarEditor() override;

    // What the choosers hand over: a picture file for pose `pose` of the selected stage, an
    // avatar file to import (checked off the interface's thread, applied as a whole or not at
    // all).
    void chooseImage(const QString& pose, const QString& path);
    void importFile(const QString& path);

    // The avatar as it would be taken into use; none without a first-stage base.
    std::optional<CustomAvatar> candidate() const;
    const QMap<QString, StagePoses>& stages() const { return m_stages; }
    const QString& selectedStage() const { return m_selected; }
    bool isInUse() const { return m_inUse; }
    QString status() const;
    QString toleranceText() const;

signals:
    // A chooser is about to open a system dialog, which takes the focus from the window.
    void filePickerOpening();

private:
    struct ImportedFiles {
        AvatarFileContents contents;
        // Stage → pose → file.
        QMap<QString, QMap<QString, QString>> paths;
    };

    // The editor's blocks, top to bottom.
    QLayout* buildImport();
    QLayout* buildNameField();
    QWidget* buildStageTabs();
    QWidget* buildStageNameField();
    QWidget* buildSlots();
    QLayout* buildTolerance();
    QWidget* buildOutlineSwitch();
    QWidget* buildPreview(Clock& clock);
    QLayout* buildActions();

    void pickImage(const QString& pose);
    void pickImport();
    void applyImport(const ImportedFiles& files);
    void selectStage(const QString& stage);
    void removePose(const QString& pose);
    void storeCutOuts(const QMap<std::pair<QString, QString>, QString>& images);
    void useAvatar();
    void goBack();
    // The avatar in use was stored and the ledger follows it: nothing else switches meanwhile.
    void startSwitch(bool inUse);
    AvatarSwitch::Done whenSwitched();
    void finishChange();
    void setStatus(const QString& text);

    QString avatarName() const;
    std::optional<QString> currentStage() const;
    void readXp();
    void rebuildPreview();
    void refresh();
    void refreshTabs();
    void refreshStageLine();
    void refreshSlots();

    SettingsStore& m_settings;
    Progress& m_progress;
    AvatarSwitch m_switch;
    AvatarImageWork m_work;
    std::function<void()> m_onChange;
    CutOutRuns* m_runs;
    // The imported pictures, as files the cut-out reads; gone with the editor.
    QTemporaryDir m_files;

    bool m_inUse = false;
    QString m_storedName;
    StageNames m_names;
    bool m_outline = true;
    QMap<QString, StagePoses> m_stages;
    QString m_selected;
    std::optional<qint64> m_xp;
    int m_version = 0;
    // Counters that tell the latest XP read, sheet and import from overtaken ones.
    quint64 m_xpRead = 0;
    quint64 m_sheetBuild = 0;
    quint64 m_importRun = 0;
    bool m_switching = false;
    FocusReturn m_focusReturn{this};

    QLabel* m_intro;
    AvatarGuide* m_guide;
    QPushButton* m_import;
    QLineEdit* m_name;
    QList<QPushButton*> m_tabs;
    QLabel* m_stageLine;
    QWidget* m_stageNameRow;
    QLineEdit* m_stageName;
    QHash<QString, PoseSlotButton*> m_slots;
    QHash<QString, QPushButton*> m_remove;
    QLabel* m_toleranceLabel;
    QSlider* m_tolerance;
    QCheckBox* m_outlineBox;
    AvatarPreview* m_preview;
    QPushButton* m_use;
    QPushButton* m_back;
    QLabel* m_newNote;
    QLabel* m_status;
};
