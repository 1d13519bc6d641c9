/*
 * Tests StandardUserDialogs against real Qt dialogs. Before each call, AnswerModal is given a
 * callback that receives the dialog the call opens, checks its title, filter or text, and answers
 * it by accepting, rejecting, clicking a button or pressing Escape. This checks how each file
 * dialog kind maps to its title, filter and added extension, and how the answers to a message box
 * become SaveAnswer or bool results.
 */
#include "app/ModalAnswer.h"
#include "app/StandardUserDialogs.h"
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

TEST(StandardUserDialogs, FileDialogsCarryTheirTitlesFiltersAndAddTheExtension) {
    orvelle::test::TempDir dir;
    const QString folder = QString::fromStdString(dir.Path().string());
    QWidget owner;
    StandardUserDialogs dialogs(&owner);
    // Each dialog kind has its own title, a single name filter and the extension added to a bare
    // typed name.
    struct Case {
        FileDialogKind kind;
        const char* title;
        const char* filter;
        const char* suffix;
    } cases[] = {
        {FileDialogKind::OpenMap, "Открыть карту...", "Orvelle q-files (*.qmap)", "qmap"},
        {FileDialogKind::SaveMap, "Сохранить карту...", "Orvelle q-files (*.qmap)", "qmap"},
        {FileDialogKind::ExportMap, "Выгрузить локации...", "Orvelle x-files (*.xmap)", "xmap"},
        {FileDialogKind::SavePicture, "Сохранить изображение зоны...", "Изображения PNG (*.png)",
         "png"},
        {FileDialogKind::MergeMap, "Объединить с картой...", "Orvelle q-files (*.qmap)", "qmap"},
    };
    for (const Case& c : cases) {
        AnswerModal<QFileDialog>([&](QFileDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), c.title);
            EXPECT_EQ(dialog.nameFilters(), QStringList{c.filter});
            // The folder is set to the temporary one and "typed" has no extension, so the result
            // must be folder/typed plus the kind's suffix.
            dialog.setDirectory(folder);
            auto* nameEdit = dialog.findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(nameEdit, nullptr);
            nameEdit->setText("typed");
            static_cast<QDialog&>(dialog).accept();
        });
        const auto chosen = dialogs.ChooseFile(c.kind, QString());
        ASSERT_TRUE(chosen.has_value()) << c.title;
        EXPECT_EQ(*chosen, folder + "/typed." + c.suffix) << "a name need not exist";
        // Dialog(kind) gives back the dialog kept for that kind, which still holds the last chosen
        // name.
        EXPECT_TRUE(
            dialogs.Dialog(c.kind)->selectedFiles().value(0).endsWith(QString("typed.") + c.suffix))
            << "the dialog remembers the name";
    }

    // A suggested name is what the dialog offers first.
    AnswerModal<QFileDialog>([&](QFileDialog& dialog) {
        // A suggested full path shows only its file name in the name field.
        EXPECT_EQ(dialog.findChild<QLineEdit*>("fileNameEdit")->text(), "offered.qmap");
        static_cast<QDialog&>(dialog).reject();
    });
    // A rejected dialog gives no value, whatever name was offered.
    EXPECT_FALSE(dialogs.ChooseFile(FileDialogKind::SaveMap, folder + "/offered.qmap").has_value());
}

TEST(StandardUserDialogs, QuestionsAnswerYesNoAndCancel) {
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
        AnswerModal<QMessageBox>([&](QMessageBox& box) {
            EXPECT_EQ(box.text(), "Сохранить карту?");
            box.button(c.button)->click();
        });
        // Each of the three buttons maps to the SaveAnswer of the same name.
        EXPECT_EQ(dialogs.AskSaveMap(), c.expected);
    }
    AnswerModal<QMessageBox>([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); });
    // Escape in the save question gives Cancel, so closing the box never saves or discards.
    EXPECT_EQ(dialogs.AskSaveMap(), SaveAnswer::Cancel) << "closing the box is no choice";

    const struct {
        QMessageBox::StandardButton button;
        bool expected;
    } yesNo[] = {{QMessageBox::Yes, true}, {QMessageBox::No, false}};
    for (const auto& c : yesNo) {
        AnswerModal<QMessageBox>([&](QMessageBox& box) {
            EXPECT_EQ(box.text(), "Восстановить?");
            box.button(c.button)->click();
        });
        EXPECT_EQ(dialogs.AskYesNo("Восстановить?"), c.expected);
    }
    AnswerModal<QMessageBox>([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); });
    // Escape in a yes-or-no question counts as No.
    EXPECT_FALSE(dialogs.AskYesNo("Восстановить?")) << "closing the box is No";
}

} // namespace
