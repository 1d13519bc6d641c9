#include "app/FileCommands.h"

#include "app/ProgressWindow.h"
#include "app/UserDialogs.h"
#include "edit/MapDocument.h"
#include "mapfile/MapFile.h"
#include "model/Map.h"
#include "view/ZoneView.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QStringList>
#include <exception>

namespace orvelle {

namespace {

// Reader notices shown in the one box a load gives, before "and N more".
constexpr int kNoticesShown = 10;

QString Shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

} // namespace

std::filesystem::path ToPath(const QString& fileName) {
    return std::filesystem::path(fileName.toStdU16String());
}

FileCommands::FileCommands(MapDocument& document, ZoneView& view, UserDialogs& dialogs,
                           QObject* parent)
    : QObject(parent), document_(document), view_(view), dialogs_(dialogs) {}

bool FileCommands::Open(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        return false;
    }
    // Reading replaces the map, so unsaved edits of the current one are offered for saving first.
    if (!SaveChangesFirst() || !Read(path)) {
        return false;
    }
    mapFileName_ = path;
    Remember(path);
    return true;
}

void FileCommands::OpenAtStart(const QString& path) {
    if (path.isEmpty()) {
        return;
    }
    if (!QFileInfo(path).isFile()) {
        dialogs_.ShowMessage(QString("Карта %1 не найдена.").arg(Shown(path)));
        return;
    }
    Open(path);
}

bool FileCommands::OpenRecovered(const QString& copy, const QString& mapFileName) {
    if (!Read(copy)) {
        return false;
    }
    // The copy holds edits its map file never got.
    document_.MarkUnsaved();
    mapFileName_ = mapFileName;
    emit MapFileChanged();
    return true;
}

bool FileCommands::Read(const QString& path) {
    ShowProgressMessage("Идёт загрузка...");
    // Reading frees the old zones: nothing may point into them any more.
    view_.SetZone(nullptr);
    view_.BeginUpdate();
    QStringList notices;
    int noticeCount = 0;
    try {
        document_.Load(ToPath(path), [&](std::string_view message) {
            if (++noticeCount <= kNoticesShown) {
                notices << QString::fromUtf8(message.data(), qsizetype(message.size()));
            }
        });
    } catch (const std::exception& error) {
        view_.EndUpdate();
        HideProgressMessage();
        view_.SetZone(nullptr);
        dialogs_.ShowError(QString("Не удалось открыть карту %1.\n%2")
                               .arg(Shown(path), QString::fromUtf8(error.what())));
        return false;
    }
    view_.EndUpdate();
    HideProgressMessage();
    Map& map = document_.EditedMap();
    view_.SetZone(map.Zones().Count() > 0 ? &map.Zones()[0] : nullptr);
    emit MapReplaced();
    // A damaged file may hold thousands of faulty lines: one box says how many, with the first.
    if (noticeCount > 0) {
        QString text = noticeCount == 1
                           ? notices.front()
                           : QString("При чтении карты %1 получено сообщений: %2.\n\n%3")
                                 .arg(Shown(path))
                                 .arg(noticeCount)
                                 .arg(notices.join('\n'));
        if (noticeCount > kNoticesShown) {
            text += QString("\n… и ещё %1.").arg(noticeCount - kNoticesShown);
        }
        dialogs_.ShowMessage(text);
    }
    return true;
}

bool FileCommands::SaveChangesFirst() {
    if (!document_.Modified()) {
        return true;
    }
    switch (dialogs_.AskSaveMap()) {
    case SaveAnswer::Cancel:
        return false;
    case SaveAnswer::No:
        return true;
    case SaveAnswer::Yes:
        break;
    }
    // A map that no file holds yet needs a name first.
    QString path = mapFileName_;
    if (path.isEmpty()) {
        const auto chosen = dialogs_.ChooseFile(FileDialogKind::SaveMap, QString());
        if (!chosen) {
            return false;
        }
        path = *chosen;
    }
    if (!Write(path, false)) {
        return false;
    }
    document_.MarkSaved();
    mapFileName_ = path;
    Remember(path);
    return true;
}

bool FileCommands::Write(const QString& path, bool exportOnly) {
    ShowProgressMessage("Идёт сохранение...");
    try {
        SaveMapFile(document_.EditedMap(), ToPath(path),
                    exportOnly ? SaveMode::ExportOnly : SaveMode::Full);
    } catch (const std::exception& error) {
        HideProgressMessage();
        dialogs_.ShowError(QString::fromUtf8(error.what()));
        return false;
    }
    HideProgressMessage();
    return true;
}

void FileCommands::OpenCommand() {
    if (const auto path = dialogs_.ChooseFile(FileDialogKind::OpenMap, QString())) {
        Open(*path);
    }
}

void FileCommands::SaveCommand() {
    const auto path = dialogs_.ChooseFile(FileDialogKind::SaveMap, mapFileName_);
    if (!path || !Write(*path, false)) {
        return;
    }
    // The file now holds every change; only an export leaves the mark alone.
    document_.MarkSaved();
    mapFileName_ = *path;
    Remember(*path);
}

void FileCommands::ExportCommand() {
    if (const auto path = dialogs_.ChooseFile(FileDialogKind::ExportMap, QString())) {
        Write(*path, true);
    }
}

void FileCommands::Remember(const QString& path) {
    recent_.Add(ToPath(QFileInfo(path).absoluteFilePath()));
    emit MapFileChanged();
}

void FileCommands::FillRecentMenu(QMenu& menu) {
    menu.clear();
    const auto& paths = recent_.Paths();
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const QString path = QString::fromStdU16String(paths[i].u16string());
        QAction* item = menu.addAction(
            QString("&%1 %2").arg(i + 1).arg(Shown(path).replace('&', "&&")), this, [this, path] {
                // The entry may have gone since the menu was filled.
                if (!Open(path) && !QFileInfo(path).isFile()) {
                    dialogs_.ShowMessage(QString("Карта %1 не найдена.").arg(Shown(path)));
                }
            });
        item->setEnabled(recent_.Exists(i));
    }
    menu.setEnabled(!paths.empty());
}

} // namespace orvelle
