#pragma once

#include <QSpinBox>

namespace orvelle {

// An edit with up-down arrows for a signed 16-bit location field. It shows and takes every value
// the field can hold, so that refilling it from the model never changes the value, while the
// arrows step only within their own range: from beyond it they step to its nearest end.
class UpDownEdit : public QSpinBox {
    Q_OBJECT
public:
    UpDownEdit(int stepMinimum, int stepMaximum, QWidget* parent = nullptr);

    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override;

private:
    int stepMinimum_;
    int stepMaximum_;
};

} // namespace orvelle
