// Q_screensaver_dialog.h -- the numbers of the screensaver's settings dialog, shared by its
// resource script (Q_screensaver_win32.rc) and its code (Q_screensaver_win32.cpp).
#pragma once

#define Q_SCREENSAVER_SETTINGS_DIALOG 0x5150
#define Q_SCREENSAVER_FPS_EDIT 0x5151
