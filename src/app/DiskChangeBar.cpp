/*
 * Builds a warning bar whose text and buttons follow the state of its own map file watcher. Each
 * time the file commands report the file synced, the watcher is pointed at their map file. Each
 * state change runs Sync, which rewords the message, swaps the buttons and shows the bar for any
 * state other than Known. Merge and Keep acknowledge the change themselves, while Reload and Save
 * rely on the sync that follows a successful open or save.
 */
#include "app/DiskChangeBar.h"

#include "app/FileCommands.h"
#include "app/MergeCommand.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvelle {

DiskChangeBar::DiskChangeBar(FileCommands& files, MergeCommand& merge, QWidget* parent)
    : QFrame(parent), files_(files), merge_(merge) {
    setObjectName("diskChangeBar");
    setAccessibleName("Изменение файла карты");
    setFrameShape(QFrame::StyledPanel);
    // Without an auto-filled background the pale yellow Window colour set below would not be
    // painted; the text is set to black so it stays readable on it.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(255, 244, 196));
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);

    message_ = new QLabel(this);
    message_->setObjectName("diskChangeMessage");
    message_->setWordWrap(true);
    auto addButton = [this](const char* name, const QString& caption,
                            void (DiskChangeBar::*act)()) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName(name);
        // The bar must not take the keys from the map when the user clicks it.
        button->setFocusPolicy(Qt::TabFocus);
        // Each button calls its own member through the pointer, so all four buttons share this one
        // builder.
        connect(button, &QPushButton::clicked, this, [this, act] { (this->*act)(); });
        return button;
    };
    reloadButton_ = addButton("diskReloadButton", "Перезагрузить", &DiskChangeBar::Reload);
    mergeButton_ = addButton("diskMergeButton", "Объединить", &DiskChangeBar::Merge);
    saveButton_ = addButton("diskSaveButton", "Сохранить...", &DiskChangeBar::Save);
    keepButton_ = addButton("diskKeepButton", "Оставить", &DiskChangeBar::Keep);
    reloadButton_->setToolTip("Открыть файл заново вместо карты в окне");
    mergeButton_->setToolTip("Объединить файл с картой в окне (отменяется одним шагом)");
    keepButton_->setToolTip("Оставить карту в окне как есть");

    // The message over the buttons: beside them it would wrap into a tall bar next to a panel.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 4, 5, 4);
    layout->setSpacing(3);
    layout->addWidget(message_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* button : {reloadButton_, mergeButton_, saveButton_, keepButton_}) {
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);

    // Follow takes the file name as it stands at the moment of the sync, after an open, a save or
    // a recovery.
    connect(&files_, &FileCommands::MapFileSynced, this,
            [this] { watcher_.Follow(files_.MapFileName()); });
    connect(&watcher_, &MapFileWatcher::StateChanged, this, [this] { Sync(); });
    Sync();
}

void DiskChangeBar::Sync() {
    const MapFileWatcher::State state = watcher_.CurrentState();
    const bool removed = state == MapFileWatcher::State::Removed;
    const QString name = ShownPath(watcher_.File().filename());
    message_->setText(
        removed ? QString("Файл карты %1 удалён или перемещён другой программой.").arg(name)
                : QString("Файл карты %1 изменён другой программой.").arg(name));
    message_->setToolTip(ShownPath(watcher_.File()));
    // For a removed file only "Сохранить..." and "Оставить" remain; otherwise the bar shows
    // "Перезагрузить", "Объединить" and "Оставить".
    reloadButton_->setVisible(!removed);
    mergeButton_->setVisible(!removed);
    saveButton_->setVisible(removed);
    const bool shown = state != MapFileWatcher::State::Known;
    // The window is flagged only when the bar goes from hidden to shown, not on later state
    // changes while it is already up.
    if (shown && !isVisible()) {
        QApplication::alert(window());
    }
    setVisible(shown);
}

void DiskChangeBar::Reload() {
    // Opening follows the file anew; the name is taken first.
    const std::filesystem::path file = watcher_.File();
    files_.Open(file);
}

void DiskChangeBar::Merge() {
    const std::filesystem::path file = watcher_.File();
    // When Merge returns false, the change stays unacknowledged and the bar stays up.
    if (merge_.Merge(file)) {
        watcher_.Acknowledge();
    }
}

void DiskChangeBar::Keep() {
    watcher_.Acknowledge();
}

void DiskChangeBar::Save() {
    files_.SaveCommand();
}

} // namespace orvelle
