/*
 * Checks that a screen reader can name every visible input control of the main window and both map
 * surfaces. With the find panel and the merge report open, it walks every child widget of the
 * window. It keeps the editable and list-like ones, skips the inner parts of spin boxes and combo
 * boxes and anything in another window, and requires each to be named.
 */
#include "app/AppTestSupport.h"
#include "app/FindPanel.h"
#include "app/MergePanel.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

using namespace orvelle;

namespace {

// What a screen reader announces for a control: its accessible name or the label that names it.
bool IsNamed(QWidget* control, const QList<QLabel*>& labels) {
    // An accessible name of its own is enough; labels are searched only when it is empty, and a
    // label counts only when its buddy is this control and its text is not empty.
    if (!control->accessibleName().isEmpty()) {
        return true;
    }
    for (QLabel* label : labels) {
        if (label->buddy() == control && !label->text().isEmpty()) {
            return true;
        }
    }
    return false;
}

class AccessibilityTest : public MainWindowTest {};

TEST_F(AccessibilityTest, EveryInputControlAndMapSurfaceHasAName) {
    StartOn({"Alpha"});
    Window().Finder().Open();
    Window().MergeReportPanel().Open();
    const QList<QLabel*> labels = Window().findChildren<QLabel*>();
    int inputs = 0;
    for (QWidget* control : Window().findChildren<QWidget*>()) {
        const bool input = qobject_cast<QLineEdit*>(control) != nullptr ||
                           qobject_cast<QAbstractSpinBox*>(control) != nullptr ||
                           qobject_cast<QComboBox*>(control) != nullptr ||
                           qobject_cast<QAbstractItemView*>(control) != nullptr ||
                           qobject_cast<QPlainTextEdit*>(control) != nullptr ||
                           qobject_cast<QTextEdit*>(control) != nullptr;
        // Line edits inside spin boxes and combo boxes are parts of their owner.
        const bool part = qobject_cast<QAbstractSpinBox*>(control->parentWidget()) != nullptr ||
                          qobject_cast<QComboBox*>(control->parentWidget()) != nullptr ||
                          control->window() != &Window();
        // Hidden controls are left out, so a control only shown in some states is checked only
        // when shown.
        if (input && !part && !control->isHidden()) {
            ++inputs;
            EXPECT_TRUE(IsNamed(control, labels)) << control->objectName().toStdString();
        }
    }
    // The lower bound keeps the test from passing when the filter above matches nothing at all.
    EXPECT_GE(inputs, 10);
    EXPECT_EQ(Window().MapSurface().accessibleName(), "Карта зоны");
    EXPECT_EQ(Window().MinimapSurface().accessibleName(), "Миникарта");
}

} // namespace
