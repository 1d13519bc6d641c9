#pragma once

// The program's version, shown by the about box and the command-line tool.
namespace orvelle {
inline constexpr const char* kVersion = "0.1.0";
} // namespace orvelle
