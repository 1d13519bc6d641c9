#pragma once

class QWidget;

// "Сохранить изображение зоны...": the current zone as the map shows it, at the current scale
// and with the current layers, written into a PNG file chosen by the user while a progress
// window that can cancel the work is shown. Errors are shown in a box; a cancelled or failed
// picture leaves the chosen file as it was.
namespace orvelle {

class Skin;
class UserDialogs;
class ZoneView;

void SaveZonePictureCommand(const ZoneView& view, const Skin& skin, UserDialogs& dialogs,
                            QWidget* owner);

} // namespace orvelle
