/*
 * Keeps the steps in a deque with applied_ as a cursor: the steps below it are applied, and the
 * rest wait for redo. Push and TopChanged each draw a new serial from lastSerial_, so no state
 * name is used twice. base_ names the state before the oldest held step, and clean_ names the
 * saved one. Applying a step is left to the caller: NextStep, then Apply, then Move.
 */
#include "core/edit/EditHistory.h"

#include <utility>

namespace orvelle {

EditHistory::EditHistory(std::size_t maxBytes) noexcept : maxBytes_(maxBytes) {}

const EditStep* EditHistory::UndoStep() const noexcept {
    return applied_ > 0 ? &steps_[applied_ - 1] : nullptr;
}

const EditStep* EditHistory::RedoStep() const noexcept {
    return applied_ < steps_.size() ? &steps_[applied_] : nullptr;
}

EditStep* EditHistory::NextStep(EditDirection direction) noexcept {
    if (direction == EditDirection::Undo) {
        return applied_ > 0 ? &steps_[applied_ - 1] : nullptr;
    }
    return applied_ < steps_.size() ? &steps_[applied_] : nullptr;
}

uint64_t EditHistory::State() const noexcept {
    return applied_ > 0 ? steps_[applied_ - 1].Serial() : base_;
}

EditStep& EditHistory::Push(EditStep step) {
    // The steps from applied_ onward are the redo branch, and their bytes leave the total with
    // them.
    while (steps_.size() > applied_) {
        bytes_ -= steps_.back().Bytes();
        steps_.pop_back();
    }
    step.SetSerial(++lastSerial_);
    step.Measure();
    bytes_ += step.Bytes();
    steps_.push_back(std::move(step));
    ++applied_;
    KeepBound();
    return steps_.back();
}

EditStep* EditHistory::Top() noexcept {
    return applied_ > 0 && applied_ == steps_.size() ? &steps_.back() : nullptr;
}

bool EditHistory::TopChanged() {
    // Valid only after Top() gave a step. The old size leaves the total first, so a dropped step
    // leaves no bytes behind.
    EditStep& top = steps_.back();
    bytes_ -= top.Bytes();
    if (top.ChangesNothing()) {
        // The state is the one before the step again, and so is its name.
        steps_.pop_back();
        --applied_;
        return false;
    }
    top.SetSerial(++lastSerial_);
    top.Measure();
    bytes_ += top.Bytes();
    KeepBound();
    return true;
}

void EditHistory::Move(EditDirection direction) noexcept {
    if (direction == EditDirection::Undo && applied_ > 0) {
        --applied_;
    } else if (direction == EditDirection::Redo && applied_ < steps_.size()) {
        ++applied_;
    }
}

void EditHistory::Clear() noexcept {
    steps_.clear();
    applied_ = 0;
    bytes_ = 0;
    base_ = ++lastSerial_;
    clean_ = base_;
}

void EditHistory::KeepBound() noexcept {
    // Runs only after Push or TopChanged, when every held step is applied, so each dropped step
    // also counts off applied_. Example: with a bound of 100, steps of 60 and 50 drop the 60,
    // while a single step of 200 stays.
    while (bytes_ > maxBytes_ && steps_.size() > 1) {
        EditStep& oldest = steps_.front();
        bytes_ -= oldest.Bytes();
        base_ = oldest.Serial();
        steps_.pop_front();
        --applied_;
    }
}

} // namespace orvelle
