// Q_screensaver_win32.cpp -- a program as a Windows screensaver: its name from its resources,
// its frames a second in the registry, and the settings dialog.
#include "Q_screensaver_win32.h"

#include <cstdio>
#include <cstring>

#include "Q_pacer.h"
#include "Q_platform.h"
#include "Q_screensaver_dialog.h"

static const char frames_per_second_value[] = "FramesPerSecond";

std::string Q_screensaver_name(HINSTANCE instance) {
    char name[256] = {};
    // String resource 1 wins where it exists. LoadStringA returns how many characters it copied, 0
    // where there is no such string.
    if (LoadStringA(instance, 1, name, sizeof name) > 0) return name;
    char path[MAX_PATH] = {};
    GetModuleFileNameA(instance, path, sizeof path);
    std::string file = path;
    const std::size_t slash = file.find_last_of("\\/");
    // For "C:\Savers\Stars.scr" this leaves "Stars.scr" and then "Stars". Requiring dot > 0 keeps
    // a name that starts with a dot, such as ".scr", instead of emptying it.
    if (slash != std::string::npos) file.erase(0, slash + 1);
    const std::size_t dot = file.rfind('.');
    if (dot != std::string::npos && dot > 0) file.erase(dot);
    return file;
}

static std::string settings_key(const std::string &name) {
    // Each screensaver name gets its own key under the current user, so each user keeps their own
    // setting.
    return "Software\\" + name;
}

int Q_screensaver_frames_per_second(const std::string &name) {
    DWORD value = 0;
    DWORD size = sizeof value;
    // RRF_RT_REG_DWORD takes only a DWORD value: a value of another type, or no value or key at
    // all, fails and gives the default.
    const LONG status =
        RegGetValueA(HKEY_CURRENT_USER, settings_key(name).c_str(), frames_per_second_value,
                     RRF_RT_REG_DWORD, nullptr, &value, &size);
    // A saved 0 or 5000 gives the default, 60.
    if (status != ERROR_SUCCESS || value < Q_min_frames_per_second ||
        value > Q_max_frames_per_second) {
        return Q_screensaver_default_frames_per_second;
    }
    return static_cast<int>(value);
}

bool Q_save_screensaver_frames_per_second(const std::string &name, int frames_per_second) {
    HKEY key = nullptr;
    // The key is opened, or created where it is missing, with write access only.
    if (RegCreateKeyExA(HKEY_CURRENT_USER, settings_key(name).c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                        nullptr, &key, nullptr) != ERROR_SUCCESS) {
        return false;
    }
    // No range check here: the dialog checks 1 to 1000 before it calls this.
    const DWORD value = static_cast<DWORD>(frames_per_second);
    const LONG status = RegSetValueExA(key, frames_per_second_value, 0, REG_DWORD,
                                       reinterpret_cast<const BYTE *>(&value), sizeof value);
    // The key is closed whether or not the write succeeded.
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

// The dialog procedure reads the name through this pointer. It points at the caller's string only
// while DialogBoxParamA runs.
static const std::string *dialog_name = nullptr;

static INT_PTR CALLBACK settings_procedure(HWND dialog, UINT message, WPARAM wparam,
                                           LPARAM /*lparam*/) {
    switch (message) {
        case WM_INITDIALOG: {
            SetWindowTextA(dialog, (*dialog_name + " settings").c_str());
            SetDlgItemInt(dialog, Q_SCREENSAVER_FPS_EDIT,
                          static_cast<UINT>(Q_screensaver_frames_per_second(*dialog_name)), FALSE);
            // Four characters are enough for 1000, the largest value allowed.
            SendDlgItemMessageA(dialog, Q_SCREENSAVER_FPS_EDIT, EM_LIMITTEXT, 4, 0);
            return TRUE;  // the focus goes to the first control, the number
        }
        case WM_COMMAND:
            switch (LOWORD(wparam)) {
                case IDOK: {
                    BOOL read = FALSE;
                    // read comes back FALSE for empty text or anything that is not a plain
                    // unsigned number.
                    const UINT value = GetDlgItemInt(dialog, Q_SCREENSAVER_FPS_EDIT, &read, FALSE);
                    if (!read || value < Q_min_frames_per_second ||
                        value > Q_max_frames_per_second) {
                        MessageBoxA(dialog, "Frames a second: a whole number from 1 to 1000.",
                                    dialog_name->c_str(), MB_OK | MB_ICONWARNING);
                        // The dialog stays open, with the focus back in the number and all its
                        // text selected, ready to be typed over.
                        SetFocus(GetDlgItem(dialog, Q_SCREENSAVER_FPS_EDIT));
                        SendDlgItemMessageA(dialog, Q_SCREENSAVER_FPS_EDIT, EM_SETSEL, 0, -1);
                        return TRUE;
                    }
                    if (!Q_save_screensaver_frames_per_second(*dialog_name,
                                                              static_cast<int>(value))) {
                        MessageBoxA(dialog, "The setting could not be saved in the registry.",
                                    dialog_name->c_str(), MB_OK | MB_ICONERROR);
                        // A failed save also keeps the dialog open, so the user can try OK again
                        // or cancel.
                        return TRUE;
                    }
                    EndDialog(dialog, IDOK);
                    return TRUE;
                }
                case IDCANCEL:
                    EndDialog(dialog, IDCANCEL);
                    return TRUE;
                default:
                    break;
            }
            break;
        default:
            break;
    }
    // FALSE hands every other message to the dialog manager's default handling.
    return FALSE;
}

int Q_run_screensaver_settings(HINSTANCE instance, HWND owner, const std::string &name) {
    dialog_name = &name;
    const INT_PTR result = DialogBoxParamA(
        instance, MAKEINTRESOURCEA(Q_SCREENSAVER_SETTINGS_DIALOG), owner, settings_procedure, 0);
    dialog_name = nullptr;
    // DialogBoxParamA returns -1 where it fails and 0 where the owner is not a valid window. IDOK
    // and IDCANCEL both count as success, so this returns 0 for either.
    if (result == -1 || result == 0) {
        Q_print_for_user(stderr, "%s: the settings dialog could not be shown (error %lu)\n",
                         name.c_str(), GetLastError());
        return 1;
    }
    return 0;
}
