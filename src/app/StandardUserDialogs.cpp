/*
 * A constant table describes the five file dialogs, and a compile-time check ties each row to its
 * FileDialogKind value, so Dialog can index the array by the enum. The constructor builds every
 * dialog once. ChooseFile reuses a dialog, so the name picked last stays its default. The message
 * boxes all use the application's name as their title.
 */
#include "app/StandardUserDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QWidget>
#include <iterator>
#include <tuple>

namespace orvelle {

namespace {

// The file dialogs, one per kind in the order of FileDialogKind.
struct FileDialogForm {
    FileDialogKind kind;
    const char* objectName;
    const char* title;
    const char* filter;
    const char* suffix;
    QFileDialog::AcceptMode mode;
};
// The rows must stay in FileDialogKind order, and InKindOrder rejects any other order at compile
// time.
constexpr FileDialogForm kFileDialogs[] = {
    {FileDialogKind::OpenMap, "OpenDialog", "Открыть карту...", "Orvelle q-files (*.qmap)", "qmap",
     QFileDialog::AcceptOpen},
    {FileDialogKind::SaveMap, "SaveDialog", "Сохранить карту...", "Orvelle q-files (*.qmap)",
     "qmap", QFileDialog::AcceptSave},
    {FileDialogKind::ExportMap, "SaveDialogExport", "Выгрузить локации...",
     "Orvelle x-files (*.xmap)", "xmap", QFileDialog::AcceptSave},
    {FileDialogKind::SavePicture, "SavePictureDialog", "Сохранить изображение зоны...",
     "Изображения PNG (*.png)", "png", QFileDialog::AcceptSave},
    {FileDialogKind::MergeMap, "MergeDialog", "Объединить с картой...", "Orvelle q-files (*.qmap)",
     "qmap", QFileDialog::AcceptOpen},
};

// Dialog() finds a kind's dialog at its place in the table.
constexpr bool InKindOrder() {
    // Moving the MergeMap row first, for example, puts kind 4 at index 0, so the function returns
    // false and the static_assert stops the build.
    for (std::size_t i = 0; i < std::size(kFileDialogs); ++i) {
        if (static_cast<std::size_t>(kFileDialogs[i].kind) != i) {
            return false;
        }
    }
    return true;
}
static_assert(InKindOrder());

std::unique_ptr<QFileDialog> MakeFileDialog(QWidget* owner, const FileDialogForm& form) {
    auto dialog = std::make_unique<QFileDialog>(owner, form.title, QString(), form.filter);
    dialog->setObjectName(form.objectName);
    dialog->setAcceptMode(form.mode);
    // A typed name without a suffix gets this one, for example ".qmap".
    dialog->setDefaultSuffix(form.suffix);
    // Qt's own dialog everywhere, so the look and the default-suffix rule are the same on every
    // desktop; the replace question is off because the file commands overwrite silently.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    if (form.mode == QFileDialog::AcceptOpen) {
        // A typed name need not exist: opening a missing file quietly does nothing.
        dialog->setFileMode(QFileDialog::AnyFile);
        // The sidebar is hidden by its object name; if no child has that name, the step is
        // skipped.
        dialog->setSidebarUrls({});
        if (QWidget* sidebar = dialog->findChild<QWidget*>("sidebar")) {
            sidebar->hide();
        }
    }
    return dialog;
}

} // namespace

StandardUserDialogs::StandardUserDialogs(QWidget* owner) : owner_(owner) {
    // The array's fixed size of 5 must match the table's row count.
    static_assert(std::size(kFileDialogs) == std::tuple_size_v<decltype(fileDialogs_)>);
    for (std::size_t i = 0; i < std::size(kFileDialogs); ++i) {
        fileDialogs_[i] = MakeFileDialog(owner, kFileDialogs[i]);
    }
}

StandardUserDialogs::~StandardUserDialogs() = default;

QFileDialog* StandardUserDialogs::Dialog(FileDialogKind kind) const {
    // at() throws for a kind outside the array instead of reading past it.
    return fileDialogs_.at(static_cast<std::size_t>(kind)).get();
}

std::optional<QString> StandardUserDialogs::ChooseFile(FileDialogKind kind,
                                                       const QString& suggested) {
    QFileDialog* dialog = Dialog(kind);
    // An empty suggestion leaves the dialog's previous selection, which is the name chosen last
    // time.
    if (!suggested.isEmpty()) {
        dialog->selectFile(suggested);
    }
    // A cancelled dialog, or one that returns no file, gives no path.
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    QString path = dialog->selectedFiles().first();
    // Remember the name, not only the folder, as the next default of this dialog.
    dialog->selectFile(path);
    return path;
}

// Yes is the default button; any answer other than Yes or No, such as closing the box, counts as
// Cancel.
SaveAnswer StandardUserDialogs::AskSaveMap() {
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
    // Only Yes gives true, so closing the box counts as no.
    return QMessageBox::question(owner_, QApplication::applicationName(), question,
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::Yes) == QMessageBox::Yes;
}

void StandardUserDialogs::ShowError(const QString& message) {
    QMessageBox::critical(owner_, QApplication::applicationName(), message);
}

void StandardUserDialogs::ShowMessage(const QString& message) {
    QMessageBox::information(owner_, QApplication::applicationName(), message);
}

} // namespace orvelle
