#pragma once

#include "core/mapfile/MapFile.h"

#include <QString>
#include <QStringList>
#include <filesystem>
#include <functional>
#include <optional>

// One read of a map file as the program shows it wherever it reads one (opening a map, merging
// another into it): a progress message while it reads, the reader's notices collected and shown
// in one box afterwards, and a failure's message naming the file.
namespace orvelle {

class UserDialogs;

class MapFileReading {
public:
    // What a name stands for, told by the name alone: opening a FIFO to look would wait for a
    // writer.
    enum class Kind { Missing, NotRegular, Regular };
    static Kind KindOf(const std::filesystem::path& file);

    explicit MapFileReading(std::filesystem::path file);

    // Runs `read` with the progress message showing, handing it the handler that collects the
    // reader's notices. When it throws: the message to show, naming the file.
    std::optional<QString> Read(const std::function<void(const MapMessageHandler&)>& read);
    // The notices of the read in one box (the first of them, and how many there were); nothing
    // when there were none.
    void ShowNotices(UserDialogs& dialogs) const;

private:
    std::filesystem::path file_;
    QStringList notices_;
    int noticeCount_ = 0;
};

} // namespace orvelle
