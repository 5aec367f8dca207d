#include "avatar_sheet.h"

#include "avatar_sheet_synthesis.h"
#include "interface_logging.h"

#include <QObject>
#include <QThreadPool>

std::shared_ptr<PendingSheet> buildAvatarSheet(const CustomAvatar& avatar, const QString& stage) {
    auto pending = std::make_shared<PendingSheet>();
    // Lives on the calling thread until the drawing is handed back there.
    auto* receiver = new QObject;
    QThreadPool::globalInstance()->start([avatar, stage, pending, receiver] {
        SheetResult result = synthesizeAvatarSheet(avatar, stage);
        // Posted, so the sheet is handed over in a later turn of the caller's loop even when the
        // drawing is over before buildAvatarSheet returns.
        QMetaObject::invokeMethod(
            receiver,
            [pending, stage, receiver, result = std::move(result)]() mutable {
                receiver->deleteLater();
                if (!result.sheet)
                    qCWarning(lcAvatar) << "avatar sheet of" << stage << "failed:" << result.error;
                pending->finish(std::move(result));
            },
            Qt::QueuedConnection);
    });
    return pending;
}
