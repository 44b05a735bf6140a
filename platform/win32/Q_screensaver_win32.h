// Q_screensaver_win32.h -- a program as a Windows screensaver (a .scr file): its settings,
// kept in the registry under the screensaver's name, and the dialog that changes them.
#pragma once

#include <windows.h>

#include <string>

// The frames a second a screensaver shows unless its settings say otherwise.
constexpr int Q_screensaver_default_frames_per_second = 60;

// The screensaver's name: string 1 of its resources, which Windows' list of screensavers
// shows; without one, its file's name without the extension.
std::string Q_screensaver_name(HINSTANCE instance);

// The frames a second saved under HKEY_CURRENT_USER\Software\NAME (value FramesPerSecond);
// the default where none is saved or what is saved is not a number from 1 to 1000.
int Q_screensaver_frames_per_second(const std::string &name);

// Saves frames_per_second (1 to 1000) for the screensaver NAME; false where the registry
// refuses.
bool Q_save_screensaver_frames_per_second(const std::string &name, int frames_per_second);

// The settings dialog, owned by owner (may be null), until OK or Cancel: OK saves what it
// holds. Returns 0, or 1 where the dialog could not be shown (the reason on stderr).
int Q_run_screensaver_settings(HINSTANCE instance, HWND owner, const std::string &name);
