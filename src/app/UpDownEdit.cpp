/*
 * A spin box that accepts the whole int16 range, while its arrows and step keys move only between
 * stepMinimum and stepMaximum.
 */
#include "app/UpDownEdit.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace orvelle {

UpDownEdit::UpDownEdit(int stepMinimum, int stepMaximum, QWidget* parent)
    : QSpinBox(parent), stepMinimum_(stepMinimum), stepMaximum_(stepMaximum) {
    setRange(std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max());
}

void UpDownEdit::stepBy(int steps) {
    const int now = value();
    int next = now;
    if (steps > 0 && now < stepMaximum_) {
        // With a step range of 0..10: at -5, up goes to 0; at 3, up by 1 gives 4; at 10, up leaves
        // the value as it is.
        next = now < stepMinimum_ ? stepMinimum_ : std::min(now + steps, stepMaximum_);
    } else if (steps < 0 && now > stepMinimum_) {
        next = now > stepMaximum_ ? stepMaximum_ : std::max(now + steps, stepMinimum_);
    }
    setValue(next);
}

QAbstractSpinBox::StepEnabled UpDownEdit::stepEnabled() const {
    StepEnabled enabled = StepNone;
    if (isReadOnly()) {
        return enabled;
    }
    if (value() < stepMaximum_) {
        enabled |= StepUpEnabled;
    }
    if (value() > stepMinimum_) {
        enabled |= StepDownEnabled;
    }
    return enabled;
}

} // namespace orvelle
