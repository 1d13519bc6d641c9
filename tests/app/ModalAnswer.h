#pragma once

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

// Answers the next modal dialog of type T from the event loop. When no such dialog comes, or the
// answer leaves it open (a failed assertion returns early), whatever modal dialog is open is
// closed, so that the test fails at once instead of waiting in the dialog until ctest gives up.
template <typename T> void AnswerModal(std::function<void(T&)> answer) {
    QTimer::singleShot(0, [answer] {
        QWidget* modal = QApplication::activeModalWidget();
        for (int tries = 0; modal == nullptr && tries < 200; ++tries) {
            QTest::qWait(10);
            modal = QApplication::activeModalWidget();
        }
        if (auto* dialog = qobject_cast<T*>(modal)) {
            answer(*dialog);
        } else {
            ADD_FAILURE() << "no " << T::staticMetaObject.className() << " to answer";
        }
        if (modal != nullptr && modal->isVisible()) {
            ADD_FAILURE() << "the dialog was left open; closing it";
            if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                dialog->reject();
            } else {
                modal->close();
            }
        }
    });
}
