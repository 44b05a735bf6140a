// test_resources_win32.cpp -- what Windows reads from the shipped executables without running
// them: each carries the program's icon (a 256 x 256 picture Windows can also shrink) and a
// version resource naming the product and its version; the screensaver's name, string 1, is
// what Windows' list of screensavers shows; the window programs' manifest makes them aware of
// each monitor's scale.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

// Run from the build folder (see tests/CMakeLists.txt).
static const char *const executables[] = {"ostrand.exe", "ostrand.scr",
                                          "tools/ostrand-capture.exe"};

// A string of the version resource's US English, Unicode block.
static std::string version_string(const char *file, const char *name) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(file, &ignored);
    if (size == 0) return "(no version resource)";
    std::vector<char> info(size);
    if (!GetFileVersionInfoA(file, 0, size, info.data())) return "(unreadable version resource)";
    void *value = nullptr;
    UINT length = 0;
    const std::string path = std::string("\\StringFileInfo\\040904B0\\") + name;
    if (!VerQueryValueA(info.data(), path.c_str(), &value, &length) || length == 0)
        return "(no " + std::string(name) + ")";
    return static_cast<const char *>(value);
}

TEST(Resources, EveryExecutableCarriesTheVersionAndTheIcon) {
    for (const char *file : executables) {
        SCOPED_TRACE(file);
        EXPECT_EQ(version_string(file, "ProductName"), "Ostrand");
        EXPECT_EQ(version_string(file, "ProductVersion"), OSTRAND_VERSION);
        EXPECT_EQ(version_string(file, "FileVersion"), OSTRAND_VERSION);
        const std::string name = std::string(file).substr(std::string(file).rfind('/') + 1);
        EXPECT_EQ(version_string(file, "OriginalFilename"), name);

        HMODULE module = LoadLibraryExA(file, nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(module, nullptr) << GetLastError();
        for (int side : {256, 32, 16}) {
            HICON icon = static_cast<HICON>(
                LoadImageA(module, MAKEINTRESOURCEA(1), IMAGE_ICON, side, side, 0));
            ASSERT_NE(icon, nullptr) << side << " x " << side;
            ICONINFO info{};
            ASSERT_TRUE(GetIconInfo(icon, &info));
            BITMAP colour{};
            ASSERT_TRUE(GetObjectA(info.hbmColor, sizeof colour, &colour));
            EXPECT_EQ(colour.bmWidth, side);
            EXPECT_EQ(colour.bmHeight, side);
            DeleteObject(info.hbmColor);
            DeleteObject(info.hbmMask);
            DestroyIcon(icon);
        }
        FreeLibrary(module);
    }
}

TEST(Resources, TheScreensaverIsNamedOstrand) {
    HMODULE module = LoadLibraryExA("ostrand.scr", nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr) << GetLastError();
    char name[64] = {};
    EXPECT_GT(LoadStringA(module, 1, name, sizeof name), 0);
    EXPECT_STREQ(name, "Ostrand");
    FreeLibrary(module);
}

// The window programs' manifest, as Windows reads it before they start: aware of each
// monitor's own scale (PerMonitorV2; PerMonitor where Windows 10 is older than 1703, "true/pm"
// before Windows 10), so that Windows never stretches their windows.
TEST(Resources, TheWindowProgramsAreAwareOfEachMonitorsScale) {
    for (const char *file : {"ostrand.exe", "ostrand.scr"}) {
        SCOPED_TRACE(file);
        char path[MAX_PATH] = {};
        ASSERT_GT(GetFullPathNameA(file, MAX_PATH, path, nullptr), 0u);
        ACTCTXA manifest{};
        manifest.cbSize = sizeof manifest;
        manifest.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
        manifest.lpSource = path;
        manifest.lpResourceName = MAKEINTRESOURCEA(1);  // the manifest a process starts with
        HANDLE context = CreateActCtxA(&manifest);
        ASSERT_NE(context, INVALID_HANDLE_VALUE) << "no manifest read, error " << GetLastError();
        const auto setting = [context](const wchar_t *name_space, const wchar_t *name) {
            wchar_t value[64] = {};
            SIZE_T written = 0;
            if (!QueryActCtxSettingsW(0, context, name_space, name, value, 64, &written))
                return std::wstring(L"(none)");
            return std::wstring(value);
        };
        EXPECT_EQ(
            setting(L"http://schemas.microsoft.com/SMI/2016/WindowsSettings", L"dpiAwareness"),
            L"PerMonitorV2, PerMonitor");
        EXPECT_EQ(setting(L"http://schemas.microsoft.com/SMI/2005/WindowsSettings", L"dpiAware"),
                  L"true/pm");
        ReleaseActCtx(context);
    }
}
