#include "app/UserDialogs.h"

#include "support/TestSupport.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace orvelle;

namespace {

// Runs `answer` on the modal dialog as soon as it is up.
void AnswerNextDialog(std::function<void(QWidget*)> answer) {
    QTimer::singleShot(0, [answer] {
        QWidget* dialog = nullptr;
        for (int tries = 0; dialog == nullptr && tries < 200; ++tries) {
            QTest::qWait(10);
            dialog = QApplication::activeModalWidget();
        }
        ASSERT_NE(dialog, nullptr);
        answer(dialog);
    });
}

TEST(StandardUserDialogs, FileDialogsCarryTheirTitlesFiltersAndAddTheExtension) {
    orvelle::test::TempDir dir;
    const QString folder = QString::fromStdString(dir.Path().string());
    QWidget owner;
    StandardUserDialogs dialogs(&owner);
    struct Case {
        FileDialogKind kind;
        const char* title;
        const char* filter;
        const char* suffix;
    } cases[] = {
        {FileDialogKind::OpenMap, "Открыть карту...", "Orvelle q-files (*.qmap)", "qmap"},
        {FileDialogKind::SaveMap, "Сохранить карту...", "Orvelle q-files (*.qmap)", "qmap"},
        {FileDialogKind::ExportMap, "Выгрузить локации...", "Orvelle x-files (*.xmap)", "xmap"},
    };
    for (const Case& c : cases) {
        AnswerNextDialog([&](QWidget* widget) {
            auto* dialog = qobject_cast<QFileDialog*>(widget);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), c.title);
            EXPECT_EQ(dialog->nameFilters(), QStringList{c.filter});
            dialog->setDirectory(folder);
            auto* nameEdit = dialog->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(nameEdit, nullptr);
            nameEdit->setText("typed");
            static_cast<QDialog*>(dialog)->accept();
        });
        const auto chosen = dialogs.ChooseFile(c.kind);
        ASSERT_TRUE(chosen.has_value()) << c.title;
        EXPECT_EQ(*chosen, folder + "/typed." + c.suffix) << "a name need not exist";
        EXPECT_TRUE(
            dialogs.Dialog(c.kind)->selectedFiles().value(0).endsWith(QString("typed.") + c.suffix))
            << "the dialog remembers the name";
    }

    AnswerNextDialog([](QWidget* widget) { static_cast<QDialog*>(widget)->reject(); });
    EXPECT_FALSE(dialogs.ChooseFile(FileDialogKind::SaveMap).has_value());
}

TEST(StandardUserDialogs, SaveQuestionAnswersYesNoAndCancel) {
    QWidget owner;
    StandardUserDialogs dialogs(&owner);
    struct Case {
        QMessageBox::StandardButton button;
        SaveAnswer expected;
    } cases[] = {
        {QMessageBox::Yes, SaveAnswer::Yes},
        {QMessageBox::No, SaveAnswer::No},
        {QMessageBox::Cancel, SaveAnswer::Cancel},
    };
    for (const Case& c : cases) {
        AnswerNextDialog([&](QWidget* widget) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->text(), "Сохранить карту?");
            box->button(c.button)->click();
        });
        EXPECT_EQ(dialogs.AskSaveMap(), c.expected);
    }
    AnswerNextDialog([](QWidget* widget) { QTest::keyClick(widget, Qt::Key_Escape); });
    EXPECT_EQ(dialogs.AskSaveMap(), SaveAnswer::Cancel) << "closing the box is no choice";
}

} // namespace
