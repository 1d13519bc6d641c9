#pragma once

#include <functional>
#include <string>

// Plain messages of the display (pixel format failures, a pixel written out of range) go through
// one replaceable handler; the default shows a message box with an OK button.
namespace orvelle {

using GLMessageHandler = std::function<void(const std::string& message)>;

// Installs a handler and returns the previous one; an empty handler restores the message box.
GLMessageHandler SetMessageHandler(GLMessageHandler handler);
void ShowMessage(const std::string& message);
// Shows a message the first time only: a skin problem is told once, however many surfaces and
// pictures load the skin.
void ShowMessageOnce(const std::string& message);

} // namespace orvelle
