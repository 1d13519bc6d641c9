// The "Файл" menu of the main window: open, save, export, and the save question before a map is
// closed or replaced.
#include "app/MainWindow.h"
#include "app/ProgressWindow.h"
#include "app/UserDialogs.h"
#include "edit/MapDocument.h"
#include "mapfile/MapFile.h"
#include "model/Map.h"
#include "view/ZoneView.h"

#include <QFileInfo>
#include <exception>

namespace orvelle {

namespace {

std::filesystem::path ToPath(const QString& fileName) {
    return std::filesystem::path(fileName.toStdU16String());
}

} // namespace

void MainWindow::OpenMapFile(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        return;
    }
    // Reading replaces the map, so unsaved edits of the current one are offered for saving first.
    if (!SaveChangesFirst()) {
        return;
    }
    ShowProgressMessage("Идёт загрузка...");
    // Reading frees the old zones: nothing may point into them any more.
    view_->SetZone(nullptr);
    view_->BeginUpdate();
    try {
        document_->Load(ToPath(path), [this](std::string_view message) {
            dialogs_->ShowMessage(QString::fromUtf8(message.data(), qsizetype(message.size())));
        });
    } catch (const std::exception& error) {
        view_->EndUpdate();
        HideProgressMessage();
        RefillZoneList();
        ShowError(QString::fromUtf8(error.what()));
        return;
    }
    view_->EndUpdate();
    HideProgressMessage();
    if (map_->Zones().Count() > 0) {
        view_->SetZone(&map_->Zones()[0]);
    } else {
        RefillZoneList();
    }
    lastMapFile_ = path;
    UpdateCaption();
}

bool MainWindow::SaveChangesFirst() {
    if (!document_->Modified()) {
        return true;
    }
    switch (dialogs_->AskSaveMap()) {
    case SaveAnswer::Cancel:
        return false;
    case SaveAnswer::No:
        return true;
    case SaveAnswer::Yes:
        break;
    }
    if (!WriteMapFile(lastMapFile_, false)) {
        return false;
    }
    document_->MarkSaved();
    UpdateCaption();
    return true;
}

bool MainWindow::WriteMapFile(const QString& path, bool exportOnly) {
    ShowProgressMessage("Идёт сохранение...");
    try {
        SaveMapFile(*map_, ToPath(path), exportOnly ? SaveMode::ExportOnly : SaveMode::Full);
    } catch (const std::exception& error) {
        HideProgressMessage();
        ShowError(QString::fromUtf8(error.what()));
        return false;
    }
    HideProgressMessage();
    return true;
}

void MainWindow::OpenCommand() {
    if (const auto path = dialogs_->ChooseFile(FileDialogKind::OpenMap)) {
        OpenMapFile(*path);
    }
}

void MainWindow::SaveCommand() {
    const auto path = dialogs_->ChooseFile(FileDialogKind::SaveMap);
    if (!path || !WriteMapFile(*path, false)) {
        return;
    }
    // The file now holds every change; only an export leaves the mark alone.
    document_->MarkSaved();
    lastMapFile_ = *path;
    UpdateCaption();
}

void MainWindow::ExportCommand() {
    if (const auto path = dialogs_->ChooseFile(FileDialogKind::ExportMap)) {
        WriteMapFile(*path, true);
    }
}

} // namespace orvelle
