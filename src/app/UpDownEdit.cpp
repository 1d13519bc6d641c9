#include "UpDownEdit.h"

#include <algorithm>
#include <cstdint>
#include <limits>

UpDownEdit::UpDownEdit(int stepMinimum, int stepMaximum, QWidget* parent)
    : QSpinBox(parent), StepMinimum(stepMinimum), StepMaximum(stepMaximum) {
    setRange(std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max());
}

void UpDownEdit::stepBy(int steps) {
    const int now = value();
    int next = now;
    if (steps > 0 && now < StepMaximum) {
        next = now < StepMinimum ? StepMinimum : std::min(now + steps, StepMaximum);
    } else if (steps < 0 && now > StepMinimum) {
        next = now > StepMaximum ? StepMaximum : std::max(now + steps, StepMinimum);
    }
    setValue(next);
}

QAbstractSpinBox::StepEnabled UpDownEdit::stepEnabled() const {
    StepEnabled enabled = StepNone;
    if (isReadOnly()) {
        return enabled;
    }
    if (value() < StepMaximum) {
        enabled |= StepUpEnabled;
    }
    if (value() > StepMinimum) {
        enabled |= StepDownEnabled;
    }
    return enabled;
}
