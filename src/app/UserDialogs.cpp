/*
 * Implements UserDialogs with Qt dialogs, parented to the owner window. The four file dialogs are
 * made once and reused, so each keeps its last chosen name as the next default. ChooseFile picks a
 * dialog by kind, runs it modally and returns the first selected path. The questions and notices
 * are message boxes titled with the application name.
 */
#include "app/UserDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QWidget>

namespace orvelle {

namespace {

// Makes one reusable dialog. A typed name without a suffix gets the given one; for example,
// "north" in the save-map dialog becomes "north.qmap".
std::unique_ptr<QFileDialog> MakeFileDialog(QWidget* owner, const QString& title,
                                            const QString& filter, const QString& suffix,
                                            QFileDialog::AcceptMode mode) {
    auto dialog = std::make_unique<QFileDialog>(owner, title, QString(), filter);
    dialog->setAcceptMode(mode);
    dialog->setDefaultSuffix(suffix);
    // Qt's own dialog everywhere, so the look and the default-suffix rule are the same on every
    // desktop; the replace question is off because the file commands overwrite silently.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    if (mode == QFileDialog::AcceptOpen) {
        // A typed name need not exist: opening a missing file quietly does nothing.
        dialog->setFileMode(QFileDialog::AnyFile);
        // The open dialog shows no places list: its entries are cleared, and the widget named
        // "sidebar" in Qt's own dialog is hidden when found.
        dialog->setSidebarUrls({});
        if (QWidget* sidebar = dialog->findChild<QWidget*>("sidebar")) {
            sidebar->hide();
        }
    }
    return dialog;
}

} // namespace

StandardUserDialogs::StandardUserDialogs(QWidget* owner)
    : owner_(owner),
      openDialog_(MakeFileDialog(owner, "Открыть карту...", "Orvelle q-files (*.qmap)", "qmap",
                                 QFileDialog::AcceptOpen)),
      saveDialog_(MakeFileDialog(owner, "Сохранить карту...", "Orvelle q-files (*.qmap)", "qmap",
                                 QFileDialog::AcceptSave)),
      saveDialogExport_(MakeFileDialog(owner, "Выгрузить локации...", "Orvelle x-files (*.xmap)",
                                       "xmap", QFileDialog::AcceptSave)),
      savePictureDialog_(MakeFileDialog(owner, "Сохранить изображение зоны...",
                                        "Изображения PNG (*.png)", "png",
                                        QFileDialog::AcceptSave)) {
    openDialog_->setObjectName("OpenDialog");
    saveDialog_->setObjectName("SaveDialog");
    saveDialogExport_->setObjectName("SaveDialogExport");
    savePictureDialog_->setObjectName("SavePictureDialog");
}

StandardUserDialogs::~StandardUserDialogs() = default;

// Maps a kind to the dialog made for it in the constructor.
QFileDialog* StandardUserDialogs::Dialog(FileDialogKind kind) const {
    switch (kind) {
    case FileDialogKind::OpenMap:
        return openDialog_.get();
    case FileDialogKind::SaveMap:
        return saveDialog_.get();
    case FileDialogKind::ExportMap:
        return saveDialogExport_.get();
    case FileDialogKind::SavePicture:
        return savePictureDialog_.get();
    }
    return nullptr;
}

std::optional<QString> StandardUserDialogs::ChooseFile(FileDialogKind kind,
                                                       const QString& suggested) {
    QFileDialog* dialog = Dialog(kind);
    // An empty suggestion leaves the dialog on its last chosen file, or on its starting folder the
    // first time.
    if (!suggested.isEmpty()) {
        dialog->selectFile(suggested);
    }
    // Rejecting or closing the dialog, or accepting with nothing selected, returns nothing.
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    QString path = dialog->selectedFiles().first();
    // Remember the name, not only the folder, as the next default of this dialog.
    dialog->selectFile(path);
    return path;
}

SaveAnswer StandardUserDialogs::AskSaveMap() {
    // Yes is the default button, so Enter answers Yes. Any result other than Yes or No falls
    // through to Cancel.
    const auto answer = QMessageBox::question(
        owner_, QApplication::applicationName(), "Сохранить карту?",
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (answer == QMessageBox::Yes) {
        return SaveAnswer::Yes;
    }
    if (answer == QMessageBox::No) {
        return SaveAnswer::No;
    }
    return SaveAnswer::Cancel;
}

bool StandardUserDialogs::AskYesNo(const QString& question) {
    // Only an explicit Yes returns true; Yes is also the default button.
    return QMessageBox::question(owner_, QApplication::applicationName(), question,
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::Yes) == QMessageBox::Yes;
}

void StandardUserDialogs::ShowError(const QString& message) {
    // Blocks until the user dismisses the box.
    QMessageBox::critical(owner_, QApplication::applicationName(), message);
}

void StandardUserDialogs::ShowMessage(const QString& message) {
    QMessageBox::information(owner_, QApplication::applicationName(), message);
}

} // namespace orvelle
