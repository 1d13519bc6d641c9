/*
 * Hands the short help file and a location's photo address to the desktop's default handler
 * through QDesktopServices. The photo address is built by LocationPhotoAddress from the photo
 * root, the selected location's coordinates and a zone number counted from 1.
 */
#include "app/HelpCommands.h"

#include "core/model/MapClasses.h"
#include "core/view/LocationPhoto.h"
#include "core/view/ZoneView.h"

#include <QDesktopServices>
#include <QUrl>

namespace orvelle {

void OpenShortHelp(const QString& file) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

void OpenLocationPhoto(const Map& map, const ZoneView& view, const QString& photoRoot) {
    const Location* location = view.Selected();
    if (location == nullptr) {
        return;
    }
    // IndexOf is zero-based, so the third zone (index 2) gives zone number 3.
    const int zoneNumber = map.Zones().IndexOf(view.CurrentZone()) + 1;
    const std::string address =
        LocationPhotoAddress(photoRoot.toStdString(), location->X(), location->Y(), zoneNumber);
    QDesktopServices::openUrl(QUrl(QString::fromStdString(address)));
}

} // namespace orvelle
