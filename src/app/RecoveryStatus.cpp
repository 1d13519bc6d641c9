#include "app/RecoveryStatus.h"

#include <QTimer>

namespace orvelle {

namespace {

// How long news that recovery copies work again stay in the status bar.
constexpr int kGoodNewsMs = 10000;

} // namespace

RecoveryStatus::RecoveryStatus(QWidget* parent) : QLabel(parent) {
    setObjectName("recoveryStatus");
    // A long reason must not widen the window.
    setMaximumWidth(420);
}

void RecoveryStatus::ShowNews(const QString& news, bool passing) {
    setText(news);
    setToolTip(news);
    if (passing) {
        QTimer::singleShot(kGoodNewsMs, this, [this, news] {
            if (text() == news) {
                clear();
                setToolTip(QString());
            }
        });
    }
}

} // namespace orvelle
