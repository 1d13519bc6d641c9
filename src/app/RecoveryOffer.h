#pragma once

// At start, after a run that did not end normally: each recovery copy it left is offered in turn
// ("Восстановить?"), naming the map's file in full; a copy whose file no map can be saved to, or
// that cannot be read, is kept aside and reported. True when a copy was restored.
namespace orvelle {

class Autosaver;
class FileCommands;
class UserDialogs;

bool OfferRecovery(Autosaver& autosaver, FileCommands& files, UserDialogs& dialogs);

} // namespace orvelle
