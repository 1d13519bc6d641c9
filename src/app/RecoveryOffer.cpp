#include "app/RecoveryOffer.h"

#include "app/Autosaver.h"
#include "app/FileCommands.h"
#include "app/UserDialogs.h"
#include "core/mapfile/SaveTarget.h"

#include <QDir>

namespace orvelle {

namespace {

// Why a map cannot be saved to the target, for a message that names it.
QString RefusalReason(const SaveTarget& target) {
    switch (target.kind) {
    case SaveTarget::Kind::NotRegular:
        return "это не обычный файл";
    case SaveTarget::Kind::NoFolder:
        return QString("нет папки %1").arg(ShownPath(target.file.parent_path()));
    case SaveTarget::Kind::Relative:
        return "это не полный путь";
    case SaveTarget::Kind::ExistingFile:
    case SaveTarget::Kind::NewFile:
        break;
    }
    return {};
}

} // namespace

bool OfferRecovery(Autosaver& autosaver, FileCommands& files, UserDialogs& dialogs) {
    for (const Autosaver::LeftCopy& left : autosaver.TakeLeftCopies()) {
        const QString written = left.written.toString("dd.MM.yyyy hh:mm");
        // The recovered map is saved to the file the copy names: the user must see which one, and
        // a name that no map could be saved to is not taken.
        QString name = "без имени";
        if (!left.mapFileName.empty()) {
            name = ShownPath(left.mapFileName);
            const SaveTarget target = InspectSaveTarget(left.mapFileName);
            if (!target.Writable()) {
                const QString kept = autosaver.KeepAside(left);
                dialogs.ShowMessage(
                    QString("Найдена несохранённая копия карты %1 от %2, но сохранить карту туда "
                            "нельзя: %3. Копия сохранена в %4.")
                        .arg(name, written, RefusalReason(target), QDir::toNativeSeparators(kept)));
                continue;
            }
            if (target.file != left.mapFileName.lexically_normal()) {
                name += QString(" (ссылка на %1)").arg(ShownPath(target.file));
            }
        }
        const QString question =
            QString("Найдена несохранённая копия карты %1 от %2. Восстановить?").arg(name, written);
        if (!dialogs.AskYesNo(question)) {
            autosaver.Remove(left);
            continue;
        }
        if (files.OpenRecovered(ToPath(left.copy), left.mapFileName)) {
            autosaver.Adopt(left);
            return true;
        }
        // The reader has said why; the copy is kept where the user can find it.
        const QString kept = autosaver.KeepAside(left);
        dialogs.ShowMessage(QString("Копия сохранена в %1.").arg(QDir::toNativeSeparators(kept)));
    }
    return false;
}

} // namespace orvelle
