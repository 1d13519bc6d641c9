#pragma once

#include <cstdint>

// Which way a step of the history is applied: taken back, or done (again).
namespace orvelle {

enum class EditDirection : uint8_t { Undo, Redo };

} // namespace orvelle
