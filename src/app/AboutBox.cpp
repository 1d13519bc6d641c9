#include "AboutBox.h"

#include "ProgramIcon.h"

#include <QDesktopServices>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>

AboutBox::AboutBox(const QString& makersAddress, QWidget* parent)
    : QDialog(parent), MakersAddress(makersAddress) {
    setWindowTitle("О программе...");
    setModal(true);
    // A dialog is a window of its own and does not take the main window's font.
    QFont font("Tahoma");
    font.setPixelSize(11);
    setFont(font);

    auto* Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(2);

    auto* ProgramIcon = new QLabel(Panel1);
    ProgramIcon->setObjectName("ProgramIcon");
    ProgramIcon->setFixedSize(100, 90);
    ProgramIcon->setPixmap(MakeProgramIcon().pixmap(100, 90));
    ProgramIcon->setScaledContents(true);
    ProgramIcon->setAccessibleName("Orvelle");

    auto* ProductName = new QLabel("Orvelle - карта Sarvent", Panel1);
    ProductName->setObjectName("ProductName");
    auto* Version = new QLabel("Версия 2.х.з.beta", Panel1);
    Version->setObjectName("Version");
    auto* Copyright = new QLabel("Сделано небольшой командой любителей карт.\n"
                                 "Программа бесплатна и даётся как есть.",
                                 Panel1);
    Copyright->setObjectName("Copyright");
    auto* Comments = new QLabel("Благодарности:", Panel1);
    Comments->setObjectName("Comments");
    auto* Label1 =
        new QLabel("Информация для всех, даром \nи пусть никто не уйдёт\nобиженный..", Panel1);
    Label1->setObjectName("Label1");
    auto* Memo1 = new QPlainTextEdit(Panel1);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->viewport()->setBackgroundRole(QPalette::Window);
    Memo1->setAccessibleName("Благодарности");
    Memo1->setPlainText("Спасибо всем игрокам, что присылали описания локаций, отмечали порталы "
                        "и заслоны, делились маршрутами автопилота и находили ошибки на карте.");
    Comments->setBuddy(Memo1);
    auto* Label2 = new QLabel(Panel1);
    Label2->setObjectName("Label2");
    Label2->setText(QString("<a href=\"%1\">%1</a>").arg(makersAddress.toHtmlEscaped()));
    Label2->setTextFormat(Qt::RichText);
    Label2->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    Label2->setCursor(Qt::PointingHandCursor);
    connect(Label2, &QLabel::linkActivated, this, [this] { Label2Click(); });

    auto* heading = new QVBoxLayout;
    heading->addWidget(ProductName);
    heading->addWidget(Version);
    heading->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(ProgramIcon);
    top->addLayout(heading, 1);
    auto* panel = new QVBoxLayout(Panel1);
    panel->addLayout(top);
    panel->addWidget(Copyright);
    panel->addWidget(Comments);
    panel->addWidget(Label1);
    panel->addWidget(Memo1, 1);
    panel->addWidget(Label2);

    auto* OKButton = new QPushButton("OK", this);
    OKButton->setObjectName("OKButton");
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(8, 8, 8, 8);
    box->addWidget(Panel1, 1);
    box->addWidget(OKButton, 0, Qt::AlignHCenter);
    setFixedSize(sizeHint().expandedTo(QSize(298, 366)));
}

void AboutBox::showEvent(QShowEvent* event) {
    if (const QScreen* screen = this->screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    QDialog::showEvent(event);
}

void AboutBox::Label2Click() {
    QDesktopServices::openUrl(QUrl(MakersAddress));
}
