#include "file_chooser.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>
#include <QWidget>
#include <QWindow>

using namespace Qt::StringLiterals;

void chooseFile(QWidget* over, const QString& title, const QString& filter,
                std::function<void(const QString&)> chosen) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    // No parent widget: a child would take on the panel's style sheet (light text on the
    // system's light dialog). It is tied to the panel's window as a transient instead.
    auto* dialog = new QFileDialog(nullptr, title, folder, filter);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    // Only Qt's own dialog reads these; a native one speaks the system's language.
    dialog->setLabelText(QFileDialog::LookIn, u"Buscar en:"_s);
    dialog->setLabelText(QFileDialog::FileName, u"Nombre:"_s);
    dialog->setLabelText(QFileDialog::FileType, u"Tipo:"_s);
    dialog->setLabelText(QFileDialog::Accept, u"Abrir"_s);
    dialog->setLabelText(QFileDialog::Reject, u"Cancelar"_s);
    dialog->winId();
    if (QWindow* parent = over->window()->windowHandle())
        dialog->windowHandle()->setTransientParent(parent);
    QObject::connect(dialog, &QFileDialog::fileSelected, over, std::move(chosen));
    dialog->open();
}
