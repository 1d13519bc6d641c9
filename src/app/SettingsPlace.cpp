#include "app/SettingsPlace.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace orvelle {

QString SettingsFileFor(const QString& programDir, bool installed, const QString& userConfigDir) {
    const QString beside = QDir(programDir).filePath("orvelle.ini");
    const QFileInfo besideFile(beside);
    if (besideFile.exists() || besideFile.isSymLink()) {
        return beside;
    }
    if (!installed && QFileInfo(programDir).isWritable()) {
        return beside;
    }
    return QDir(userConfigDir).filePath("orvelle.ini");
}

QString UserConfigDir() {
    // Lower case like the program's other files; the application's name "Orvelle" would name the
    // directory otherwise.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath("orvelle");
}

} // namespace orvelle
