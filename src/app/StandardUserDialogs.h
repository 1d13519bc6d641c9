#pragma once

#include "app/UserDialogs.h"

#include <array>
#include <memory>

class QFileDialog;
class QWidget;

namespace orvelle {

// The real dialogs, parented to the main window. Each file dialog is created once and so keeps
// the name last chosen in it for the rest of the run.
class StandardUserDialogs : public UserDialogs {
public:
    explicit StandardUserDialogs(QWidget* owner);
    ~StandardUserDialogs() override;

    std::optional<QString> ChooseFile(FileDialogKind kind, const QString& suggested) override;
    SaveAnswer AskSaveMap() override;
    bool AskYesNo(const QString& question) override;
    void ShowError(const QString& message) override;
    void ShowMessage(const QString& message) override;

    QFileDialog* Dialog(FileDialogKind kind) const;

private:
    QWidget* owner_;
    // One per kind of file dialog, in the order of FileDialogKind.
    std::array<std::unique_ptr<QFileDialog>, 5> fileDialogs_;
};

} // namespace orvelle
