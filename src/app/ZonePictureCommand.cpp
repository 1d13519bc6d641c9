/*
 * Saves the view's current zone as a picture. It first checks that a zone exists and that the
 * picture size is allowed, then asks for a file name. The picture is rendered with a cancellable
 * progress dialog, and any failure is shown in an error box.
 */
#include "app/ZonePictureCommand.h"

#include "app/FileCommands.h"
#include "app/UserDialogs.h"
#include "display/ZonePicture.h"
#include "core/model/Date.h"
#include "core/view/ZoneView.h"

#include <QCoreApplication>
#include <QDir>
#include <QProgressDialog>
#include <exception>

namespace orvelle {

void SaveZonePictureCommand(const ZoneView& view, const Skin& skin, UserDialogs& dialogs,
                            QWidget* owner) {
    const Zone* zone = view.CurrentZone();
    if (zone == nullptr) {
        dialogs.ShowMessage("Нет зоны, изображение которой можно сохранить.");
        return;
    }
    // The options are taken from the view at the local wall-clock time of the command, before any
    // dialog opens.
    const ZonePicture::Options options = ZonePicture::OptionsOf(view, LocalWallClockSeconds());
    try {
        // Too large a picture is said before a file is asked for.
        ZonePicture::Side(options.scale);
    } catch (const std::exception& error) {
        dialogs.ShowError(QString::fromUtf8(error.what()));
        return;
    }
    const auto path = dialogs.ChooseFile(FileDialogKind::SavePicture, QString());
    if (!path) {
        return;
    }
    QProgressDialog progress("Сохранение изображения зоны...", "Отмена", 0, 1, owner);
    progress.setWindowModality(Qt::WindowModal);
    // The progress dialog appears only when saving lasts longer than 300 ms.
    progress.setMinimumDuration(300);
    try {
        ZonePicture picture(skin);
        // The callback updates the bar and processes events so that Cancel can be clicked; it
        // returns false once Cancel has been clicked.
        picture.Save(*zone, options, ToPath(*path), [&progress](int done, int total) {
            progress.setMaximum(total);
            progress.setValue(done);
            QCoreApplication::processEvents();
            return !progress.wasCanceled();
        });
    } catch (const std::exception& error) {
        // Hides the progress dialog before the error box shows.
        progress.reset();
        dialogs.ShowError(
            QString("Не удалось сохранить изображение зоны в %1.\n%2")
                .arg(QDir::toNativeSeparators(*path), QString::fromUtf8(error.what())));
    }
}

} // namespace orvelle
