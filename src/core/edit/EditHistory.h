#pragma once

#include "core/edit/EditStep.h"

#include <cstddef>
#include <cstdint>
#include <deque>

// The undo stack of a map document: its steps, oldest first, how many of them are applied, and
// which state was last saved. Each state is named by the serial of the step leading to it, so a
// saved state that was cut off (dropped as the oldest, or left on a redo branch that a new edit
// replaced) can never be matched again and the document stays modified.
//
// Memory bound: the steps together may hold MaxBytes() (64 MiB unless the document says
// otherwise, by the steps' own Bytes() estimates); a new step beyond it drops the oldest steps
// until the rest fit, but never the newest one.
namespace orvelle {

class EditHistory {
public:
    static constexpr std::size_t kDefaultMaxBytes = std::size_t{64} << 20;

    explicit EditHistory(std::size_t maxBytes = kDefaultMaxBytes) noexcept;

    std::size_t MaxBytes() const noexcept { return maxBytes_; }
    std::size_t Bytes() const noexcept { return bytes_; }
    std::size_t Count() const noexcept { return steps_.size(); }
    // How many of the steps are applied: the steps below it can be undone, the rest redone.
    std::size_t Applied() const noexcept { return applied_; }
    const EditStep& Step(std::size_t index) const { return steps_.at(index); }

    // None when there is nothing to undo or redo.
    const EditStep* UndoStep() const noexcept;
    const EditStep* RedoStep() const noexcept;
    // The step that undo (or redo) would apply; none when there is none.
    EditStep* NextStep(EditDirection direction) noexcept;

    // Names the state the document is in now.
    uint64_t State() const noexcept;
    bool AtCleanState() const noexcept { return State() == clean_; }
    // The state given (by default the current one) is what the map file holds.
    void MarkClean() noexcept { clean_ = State(); }
    void MarkClean(uint64_t state) noexcept { clean_ = state; }
    // No state of the history is what the map file holds.
    void ForgetCleanState() noexcept { clean_ = kNoState; }

    // Drops the redo branch, adds the step as the newest applied one and keeps the bound; returns
    // the step as held.
    EditStep& Push(EditStep step);
    // The newest step when it is applied and nothing waits for redo; none otherwise.
    EditStep* Top() noexcept;
    // After Top() took in more changes: it gets a new serial and is measured again; a step that
    // now changes nothing is dropped (false).
    bool TopChanged();

    // Moves over the step that NextStep gave: the history then names the state the step leads to
    // in that direction.
    void Move(EditDirection direction) noexcept;

    // Forgets every step; the current state becomes the clean one.
    void Clear() noexcept;

private:
    static constexpr uint64_t kNoState = UINT64_MAX;

    void KeepBound() noexcept;

    std::deque<EditStep> steps_;
    std::size_t applied_ = 0;
    std::size_t bytes_ = 0;
    std::size_t maxBytes_;
    // The state before the oldest step held.
    uint64_t base_ = 0;
    uint64_t clean_ = 0;
    uint64_t lastSerial_ = 0;
};

} // namespace orvelle
