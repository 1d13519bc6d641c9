#pragma once

#include <QObject>
#include <QString>
#include <filesystem>

// "Файл > Объединить с картой...": reads another map file the way "Открыть" reads one and merges
// it into the open map as one undoable step ("объединение с <file>"), by the merge rules. A file
// that cannot be read changes nothing and is named in the message. Borrows the document, the
// view and the dialogs.
namespace orvelle {

class MapDocument;
class UserDialogs;
class ZoneView;

class MergeCommand : public QObject {
    Q_OBJECT
public:
    MergeCommand(MapDocument& document, ZoneView& view, UserDialogs& dialogs, QObject* parent);

    // Asks for the file, then merges it.
    void ChooseAndMerge();
    // Merges the map file into the open map; false when nothing was read (missing, not a regular
    // file, damaged), having said why.
    bool Merge(const std::filesystem::path& path);

signals:
    // A merge was made (also one that changed nothing); the document's LastMerge() tells what it
    // found.
    void Merged();

private:
    MapDocument& document_;
    ZoneView& view_;
    UserDialogs& dialogs_;
};

} // namespace orvelle
