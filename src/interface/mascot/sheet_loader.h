#pragma once

#include "avatar/custom_avatar.h"
#include "pending_sheet.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class SettingsStore;

// Turns a stage key into a ready sprite sheet: the shipped sheet of that stage, or the one built
// from the custom avatar when one is stored (the shipped one again when that cannot be drawn).
// Every sheet is loaded once and kept; everyone asking for the same sheet shares one load, also
// while it is still running, and a failed load stays failed until the cache is cleared.
class SheetLoader {
public:
    // Builds the sheet of one stage of a custom avatar.
    using AvatarSheetBuilder = std::function<std::shared_ptr<PendingSheet>(
        const CustomAvatar& avatar, const QString& stage)>;

    // Shipped sheets are read from "<sheetRoot>/<stage key>/sheet.json" and "sheet.png". Without
    // a builder, the shipped sheets stand in for a custom avatar's.
    explicit SheetLoader(const SettingsStore& settings,
                         QString sheetRoot = QStringLiteral(":/sprites"),
                         AvatarSheetBuilder buildAvatarSheet = {});
    Q_DISABLE_COPY_MOVE(SheetLoader)

    // Starts reading the shipped sheet of the stored stage on the thread pool at once, before
    // any loader exists: the first loader to load that sheet takes this read over. For the start
    // of the program, where reading the sheet shown first is the longest step before the first
    // frame and can run beside the making of the window. Nothing when a custom avatar is stored.
    // On the interface's thread only.
    static void readFirstSheetEarly(const SettingsStore& settings,
                                    const QString& sheetRoot = QStringLiteral(":/sprites"));

    std::shared_ptr<PendingSheet> loadSheet(const QString& species);
    // Forgets every sheet, finished or still loading. Needed whenever the custom avatar changes,
    // since its sheets are cached by stage alone.
    void clearSheetCache();

private:
    std::shared_ptr<PendingSheet> loadShipped(const QString& species);
    // The avatar's sheet of `species`, or the shipped one when the avatar's cannot be drawn.
    std::shared_ptr<PendingSheet> loadAvatarOrShipped(const CustomAvatar& avatar,
                                                      const QString& species);

    const SettingsStore& m_settings;
    QString m_sheetRoot;
    AvatarSheetBuilder m_buildAvatarSheet;
    QHash<QString, std::shared_ptr<PendingSheet>> m_cache;
    // Receives finished decodes on the interface's thread; gone with the loader.
    QObject m_receiver;
};
