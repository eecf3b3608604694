// Opening addresses and files in the desktop's default handler, and telling the user when it cannot.
#pragma once

#include "platform/desktop_opener.h"
#include "platform/prompts.h"

#include <string>

namespace tarvek {

// Opens a target in the desktop's default handler: one with a scheme
// ("https://...", "mailto:...") as an address, anything else as a file.
// Returns at once and ignores every failure.
void openWithDesktop(const std::string& target, DesktopOpener& desktopOpener) noexcept;

// The message for a target the desktop could not open: it names the target
// and what is missing, the desktop's opener or a program for its kind.
std::string noOpenerText(const std::string& target);

// openWithDesktop, and when the desktop could not take the target, noOpenerText
// in a message. True when the target was handed over.
bool openOrTell(const std::string& target, DesktopOpener& desktopOpener, Prompts& prompts);

} // namespace tarvek
