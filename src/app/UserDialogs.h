#pragma once

#include <QString>
#include <optional>

namespace orvelle {

// The questions the main window asks the user: file names, whether to save, and error boxes.
// The window owns one; tests put in their own to answer without modal dialogs.
enum class FileDialogKind { OpenMap, SaveMap, ExportMap, SavePicture, MergeMap };
enum class SaveAnswer { Yes, No, Cancel };

class UserDialogs {
public:
    virtual ~UserDialogs() = default;

    // The chosen full path, or nothing when the dialog was cancelled. A suggested name, when
    // given, is what the dialog offers first.
    virtual std::optional<QString> ChooseFile(FileDialogKind kind, const QString& suggested) = 0;
    // "Сохранить карту?" with Yes, No and Cancel; closing the box counts as Cancel.
    virtual SaveAnswer AskSaveMap() = 0;
    // A question with Yes and No; closing the box counts as No.
    virtual bool AskYesNo(const QString& question) = 0;
    virtual void ShowError(const QString& message) = 0;
    // A plain notice with an OK button; what follows goes on.
    virtual void ShowMessage(const QString& message) = 0;
};

} // namespace orvelle
