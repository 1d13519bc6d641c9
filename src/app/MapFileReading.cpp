/*
 * Wraps one read of a map file: Read shows the progress message and runs the caller's reader with
 * a handler that counts every notice. It keeps the text of only the first kNoticesShown notices
 * and turns a thrown std::exception into a message naming the file. ShowNotices is then called on
 * the same object and puts what was collected into one box. KindOf is called before any read, so
 * that missing or non-regular names are refused without opening them.
 */
#include "app/MapFileReading.h"

#include "app/FileCommands.h"
#include "app/ProgressWindow.h"
#include "app/UserDialogs.h"

#include <exception>
#include <system_error>

namespace orvelle {

namespace {

// Reader notices shown in the one box a read gives, before "and N more".
constexpr int kNoticesShown = 10;

} // namespace

MapFileReading::Kind MapFileReading::KindOf(const std::filesystem::path& file) {
    // The error_code overload does not throw: an absent or unreachable name gives a status that
    // exists() reports as false, so it counts as Missing.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    if (file.empty() || !std::filesystem::exists(status)) {
        return Kind::Missing;
    }
    return std::filesystem::is_regular_file(status) ? Kind::Regular : Kind::NotRegular;
}

MapFileReading::MapFileReading(std::filesystem::path file) : file_(std::move(file)) {}

std::optional<QString>
MapFileReading::Read(const std::function<void(const MapMessageHandler&)>& read) {
    ShowProgressMessage("Идёт загрузка...");
    try {
        read([this](std::string_view message) {
            // Every notice is counted, but text is kept only for the first ten. With 25 notices,
            // 10 strings are kept and ShowNotices adds a line for the other 15.
            if (++noticeCount_ <= kNoticesShown) {
                notices_ << QString::fromUtf8(message.data(), qsizetype(message.size()));
            }
        });
    } catch (const std::exception& error) {
        // The progress message is hidden on both the failing and the succeeding path before
        // returning.
        HideProgressMessage();
        return QString("Не удалось открыть карту %1.\n%2")
            .arg(ShownPath(file_), QString::fromUtf8(error.what()));
    }
    HideProgressMessage();
    return std::nullopt;
}

void MapFileReading::ShowNotices(UserDialogs& dialogs) const {
    if (noticeCount_ == 0) {
        return;
    }
    // A damaged file may hold thousands of faulty lines: one box says how many, with the first.
    QString text = noticeCount_ == 1 ? notices_.front()
                                     : QString("При чтении карты %1 получено сообщений: %2.\n\n%3")
                                           .arg(ShownPath(file_))
                                           .arg(noticeCount_)
                                           .arg(notices_.join('\n'));
    if (noticeCount_ > kNoticesShown) {
        text += QString("\n… и ещё %1.").arg(noticeCount_ - kNoticesShown);
    }
    dialogs.ShowMessage(text);
}

} // namespace orvelle
