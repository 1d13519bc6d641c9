/*
 * Builds a fixed-size modal dialog whose raised frame holds the program icon, name and version,
 * notices, a read-only acknowledgements text and a link to the makers' address. An OK button
 * accepts the dialog. Activating the link calls OpenMakersSite, which opens the stored address
 * through QDesktopServices. showEvent recentres the box on its screen each time it is shown.
 */
#include "app/AboutBox.h"

#include "app/ProgramIcon.h"
#include "core/settings/ProgramBuild.h"

#include <QDesktopServices>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>

namespace orvelle {

AboutBox::AboutBox(const QString& makersAddress, QWidget* parent)
    : QDialog(parent), makersAddress_(makersAddress) {
    setWindowTitle("О программе...");
    setModal(true);
    // A dialog is a window of its own and does not take the main window's font.
    QFont font("Tahoma");
    font.setPixelSize(11);
    setFont(font);

    auto* frame = new QFrame(this);
    // Object names let other code find these widgets with findChild.
    frame->setObjectName("frame");
    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    frame->setLineWidth(2);

    auto* programIcon = new QLabel(frame);
    programIcon->setObjectName("programIcon");
    programIcon->setFixedSize(100, 90);
    // The pixmap is requested at the label's fixed 100×90 size, and scaled contents stretch it to
    // the label in any case.
    programIcon->setPixmap(MakeProgramIcon().pixmap(100, 90));
    programIcon->setScaledContents(true);
    programIcon->setAccessibleName("Orvelle");

    auto* productName = new QLabel("Orvelle - карта Sarvent", frame);
    productName->setObjectName("productName");
    auto* version = new QLabel(QString("Версия ") + build::kVersion, frame);
    version->setObjectName("version");
    auto* copyright = new QLabel("Сделано небольшой командой любителей карт.\n"
                                 "Программа бесплатна и даётся как есть.",
                                 frame);
    copyright->setObjectName("copyright");
    auto* thanksCaption = new QLabel("Благодарности:", frame);
    thanksCaption->setObjectName("thanksCaption");
    auto* motto =
        new QLabel("Информация для всех, даром \nи пусть никто не уйдёт\nобиженный..", frame);
    motto->setObjectName("motto");
    auto* thanks = new QPlainTextEdit(frame);
    thanks->setObjectName("thanks");
    thanks->setReadOnly(true);
    thanks->setFrameShape(QFrame::NoFrame);
    // The viewport takes the window background, so the read-only text blends with the frame
    // instead of looking like an input field.
    thanks->viewport()->setBackgroundRole(QPalette::Window);
    thanks->setAccessibleName("Благодарности");
    thanks->setPlainText("Спасибо всем игрокам, что присылали описания локаций, отмечали порталы "
                         "и заслоны, делились маршрутами автопилота и находили ошибки на карте.");
    thanksCaption->setBuddy(thanks);
    auto* makersLink = new QLabel(frame);
    makersLink->setObjectName("makersLink");
    // The address is HTML-escaped once and fills both %1 places, the href and the visible text, so
    // quotes or angle brackets in it cannot break the markup.
    makersLink->setText(QString("<a href=\"%1\">%1</a>").arg(makersAddress.toHtmlEscaped()));
    makersLink->setTextFormat(Qt::RichText);
    // Without these interaction flags a rich-text link is shown but cannot be activated.
    makersLink->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    makersLink->setCursor(Qt::PointingHandCursor);
    // The href passed by linkActivated is ignored; the address stored in makersAddress_ is opened
    // instead.
    connect(makersLink, &QLabel::linkActivated, this, [this] { OpenMakersSite(); });

    auto* heading = new QVBoxLayout;
    heading->addWidget(productName);
    heading->addWidget(version);
    heading->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(programIcon);
    // Stretch factor 1 gives the name and version column all the width left over beside the icon.
    top->addLayout(heading, 1);
    auto* panelLayout = new QVBoxLayout(frame);
    panelLayout->addLayout(top);
    panelLayout->addWidget(copyright);
    panelLayout->addWidget(thanksCaption);
    panelLayout->addWidget(motto);
    // The acknowledgements text takes any spare height of the frame.
    panelLayout->addWidget(thanks, 1);
    panelLayout->addWidget(makersLink);

    auto* okButton = new QPushButton("OK", this);
    okButton->setObjectName("OKButton");
    // As the default button, OK is triggered by Enter.
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(8, 8, 8, 8);
    box->addWidget(frame, 1);
    box->addWidget(okButton, 0, Qt::AlignHCenter);
    // The size becomes at least 298×366, larger only if the contents need it, and is then fixed so
    // the user cannot resize the box.
    setFixedSize(sizeHint().expandedTo(QSize(298, 366)));
}

void AboutBox::showEvent(QShowEvent* event) {
    // With no screen the move is skipped and Qt places the window itself.
    if (const QScreen* screen = this->screen()) {
        QRect frame = frameGeometry();
        // frameGeometry includes the window decorations, and the available geometry leaves out
        // task bars, so the whole window is centred in usable space.
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    QDialog::showEvent(event);
}

void AboutBox::OpenMakersSite() {
    QDesktopServices::openUrl(QUrl(makersAddress_));
}

} // namespace orvelle
