#include "AboutBox.h"

TfAboutBox::TfAboutBox(const QString& makersAddress, QWidget* parent)
    : QDialog(parent), MakersAddress(makersAddress) {}

void TfAboutBox::Label2Click() {}
