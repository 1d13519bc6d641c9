/*
 * Shows the view's selected location in three fields and turns edits back into changes. The name
 * field writes through the document, and the coordinate fields choose another location of the
 * current zone. Refill writes to the fields with their signals blocked, so showing a selection
 * never reaches NameEdited or CoordinatesEdited. The watch built in the constructor runs Refill
 * whenever the selection changes.
 */
#include "app/CoordinatesBar.h"

#include "app/UiText.h"
#include "core/edit/MapDocument.h"
#include "core/model/Location.h"
#include "core/model/Zone.h"
#include "core/view/ZoneView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace orvelle {

namespace {

// The label is placed before the edit and made its buddy, which ties the caption to that field for
// focus.
void AddLabeled(QHBoxLayout* layout, const QString& caption, QLineEdit* edit) {
    auto* label = new QLabel(caption);
    label->setBuddy(edit);
    layout->addWidget(label);
    layout->addWidget(edit);
}

} // namespace

CoordinatesBar::CoordinatesBar(MapDocument& document, ZoneView& view, QWidget* parent)
    : QWidget(parent), document_(document), view_(view),
      selectedWatch_(view, [this] { Refill(); }) {
    setObjectName("coordinatesBar");
    setFixedHeight(31);
    nameEdit_ = new QLineEdit(this);
    nameEdit_->setObjectName("nameEdit");
    nameEdit_->setFixedWidth(197);
    xEdit_ = new QLineEdit(this);
    xEdit_->setObjectName("xEdit");
    xEdit_->setFixedWidth(33);
    yEdit_ = new QLineEdit(this);
    yEdit_->setObjectName("yEdit");
    yEdit_->setFixedWidth(33);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(5, 2, 5, 2);
    AddLabeled(layout, "Название:", nameEdit_);
    AddLabeled(layout, "X:", xEdit_);
    AddLabeled(layout, "Y:", yEdit_);
    layout->addStretch(1);
    connect(nameEdit_, &QLineEdit::textChanged, this, [this] { NameEdited(); });
    connect(xEdit_, &QLineEdit::textChanged, this, [this] { CoordinatesEdited(); });
    connect(yEdit_, &QLineEdit::textChanged, this, [this] { CoordinatesEdited(); });
    Refill();
}

void CoordinatesBar::Refill() {
    const Location* selected = view_.Selected();
    if (selected == nullptr) {
        return;
    }
    // The coordinates are always rewritten, even when they are unchanged, while both fields are
    // quiet; the name field is handled on its own below.
    const QSignalBlocker quietX(xEdit_);
    const QSignalBlocker quietY(yEdit_);
    xEdit_->setText(QString::number(selected->X()));
    yEdit_->setText(QString::number(selected->Y()));
    if (const QString name = UiText(selected->Name()); nameEdit_->text() != name) {
        // Showing the name is no edit of it.
        const QSignalBlocker quietName(nameEdit_);
        nameEdit_->setText(name);
    }
}

void CoordinatesBar::NameEdited() {
    if (Location* selected = view_.Selected()) {
        document_.SetName(*selected, ModelText(nameEdit_->text()));
    }
}

void CoordinatesBar::CoordinatesEdited() {
    const Location* selected = view_.Selected();
    // Without a selection the old coordinates count as 0,0, so typing 0 and 0 then does nothing.
    const int x0 = selected != nullptr ? selected->X() : 0;
    const int y0 = selected != nullptr ? selected->Y() : 0;
    bool ok = false;
    // Text that is not an integer keeps the old value: with the location at 5,7, typing "a" in X
    // and 9 in Y looks up 5,9.
    int x = xEdit_->text().trimmed().toInt(&ok);
    if (!ok) {
        x = x0;
    }
    int y = yEdit_->text().trimmed().toInt(&ok);
    if (!ok) {
        y = y0;
    }
    if ((x == x0 && y == y0) || view_.CurrentZone() == nullptr) {
        return;
    }
    // The map is centred only when a location is still selected after the lookup.
    view_.SetSelected(view_.CurrentZone()->LocationAt(x, y));
    if (const Location* now = view_.Selected()) {
        view_.SetCenter(static_cast<float>(now->X()), static_cast<float>(now->Y()));
    }
}

} // namespace orvelle
