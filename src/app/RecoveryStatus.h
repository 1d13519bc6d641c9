#pragma once

#include <QLabel>

// The status bar's report on the recovery copies: trouble stays until other news replace it,
// news that they work again goes after a while. The whole of a long text is in the tooltip.
namespace orvelle {

class RecoveryStatus : public QLabel {
public:
    explicit RecoveryStatus(QWidget* parent);

    void ShowNews(const QString& news, bool passing);
};

} // namespace orvelle
