// test_window_win32.cpp -- the Win32 window itself (under Wine, in a virtual display): the
// program's own class and frame, start-up inside the creation, messages reaching the
// procedure unchanged, synchronous paints, the back buffer shown pixel for pixel, and closing
// through Windows' own default handling to the quit message.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Q_host.h"
#include "Q_surface.h"
#include "Q_window.h"

namespace {

const char kTitle[] = "Ostrand Fractal Test";

struct recorded_message {
    unsigned message;
    std::uintptr_t wparam;
    std::intptr_t lparam;
};

// What the procedure saw. Each test runs in a process of its own, so one record serves.
struct recording_type {
    std::vector<recorded_message> messages;
    bool created = false;
    bool visible_at_create = true;
    int client_width_at_create = 0, client_height_at_create = 0;
    int paints = 0;
    bool quit_on_destroy = true;  // as the program's own procedure does
};
recording_type recording;

// This process's window of the program's class and title. Other tests run beside this one in
// processes of their own, each with a window of the same name on the same desktop.
HWND own_window() {
    for (HWND found = FindWindowExA(nullptr, nullptr, kTitle, kTitle); found != nullptr;
         found = FindWindowExA(nullptr, found, kTitle, kTitle)) {
        DWORD process = 0;
        GetWindowThreadProcessId(found, &process);
        if (process == GetCurrentProcessId()) return found;
    }
    return nullptr;
}

bool is_recorded(unsigned message) {
    return message == Q_WM_CREATE || message == Q_WM_SIZE || message == Q_WM_PAINT ||
           message == Q_WM_CLOSE || message == Q_WM_DESTROY || message == Q_WM_KEYDOWN ||
           (message >= Q_WM_MOUSEMOVE && message <= Q_WM_RBUTTONUP);
}

// Records the program's messages, paints nothing, stops on destroy as the program does and
// leaves everything else to default handling.
std::intptr_t recording_procedure(Q_window *window, unsigned message, std::uintptr_t wparam,
                                  std::intptr_t lparam) {
    if (is_recorded(message)) recording.messages.push_back({message, wparam, lparam});
    switch (message) {
        case Q_WM_CREATE:
            recording.created = true;
            recording.visible_at_create = IsWindowVisible(own_window()) != 0;
            Q_get_client_size(window, &recording.client_width_at_create,
                              &recording.client_height_at_create);
            return 0;
        case Q_WM_PAINT:
            ++recording.paints;
            return 0;
        case Q_WM_DESTROY:
            if (recording.quit_on_destroy) Q_post_quit_message(0);
            return 0;
        default:
            return Q_default_window_procedure(window, message, wparam, lparam);
    }
}

// The colour Windows shows for an RGB555 pixel: each component widened as (v << 3) | (v >> 2).
std::uint32_t shown_colour(std::uint16_t pixel) {
    auto widen = [](unsigned v) { return ((v & 31u) << 3) | ((v & 31u) >> 2); };
    return widen(pixel >> 10) << 16 | widen(pixel >> 5) << 8 | widen(pixel);
}

class Win32Window : public ::testing::Test {
  protected:
    void SetUp() override {
        window = Q_create_main_window(&description, recording_procedure);
        if (window == nullptr) GTEST_SKIP() << "no window can be had here (no display?)";
        hwnd = own_window();
        ASSERT_NE(hwnd, nullptr);
    }
    // Handles whatever Windows queued, as the loop would, without making frames.
    static void pump() {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    // The window's client area as Windows shows it, 8 bits a component, rows top down.
    std::vector<std::uint32_t> client_pixels(int width, int height) const {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void *bits = nullptr;
        HDC window_dc = GetDC(hwnd);
        HBITMAP bitmap = CreateDIBSection(window_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HDC copy_dc = CreateCompatibleDC(window_dc);
        HGDIOBJ previous = SelectObject(copy_dc, bitmap);
        BitBlt(copy_dc, 0, 0, width, height, window_dc, 0, 0, SRCCOPY);
        GdiFlush();
        std::vector<std::uint32_t> pixels(static_cast<std::uint32_t *>(bits),
                                          static_cast<std::uint32_t *>(bits) + width * height);
        SelectObject(copy_dc, previous);
        DeleteDC(copy_dc);
        DeleteObject(bitmap);
        ReleaseDC(hwnd, window_dc);
        for (std::uint32_t &pixel : pixels) pixel &= 0xFFFFFF;
        return pixels;
    }
    // How many pixels of the client area differ from what buffer shows at its top-left with
    // black beyond; the first few are reported.
    int wrong_pixels(const Q_surface *buffer) const {
        int width = 0, height = 0;
        Q_get_client_size(window, &width, &height);
        const int buffer_width = Q_surface_width(buffer), buffer_height = Q_surface_height(buffer);
        const std::vector<std::uint32_t> shown = client_pixels(width, height);
        const std::uint16_t *drawn = Q_surface_pixels(buffer);
        int wrong = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const std::uint32_t expected =
                    x < buffer_width && y < buffer_height
                        ? shown_colour(drawn[static_cast<std::size_t>(y) * buffer_width + x])
                        : 0;
                const std::uint32_t got = shown[static_cast<std::size_t>(y) * width + x];
                if (got != expected && wrong++ < 5) {
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") shows " << std::hex << got
                                  << ", not " << expected;
                }
            }
        }
        return wrong;
    }
    std::size_t count_of(unsigned message) const {
        std::size_t count = 0;
        for (const recorded_message &m : recording.messages) count += m.message == message;
        return count;
    }

    const Q_window_description description = {kTitle, 100, 100, 900, 900, 1000, 1000};
    Q_window *window = nullptr;
    HWND hwnd = nullptr;
};

TEST_F(Win32Window, ClassFrameAndStartUpInsideTheCreation) {
    char class_name[64] = {};
    GetClassNameA(hwnd, class_name, sizeof class_name);
    EXPECT_STREQ(class_name, kTitle);
    EXPECT_EQ(GetClassLongPtrA(hwnd, GCL_STYLE), static_cast<ULONG_PTR>(CS_HREDRAW | CS_VREDRAW));
    EXPECT_EQ(reinterpret_cast<HGDIOBJ>(GetClassLongPtrA(hwnd, GCLP_HBRBACKGROUND)),
              GetStockObject(BLACK_BRUSH));
    EXPECT_EQ(reinterpret_cast<HICON>(GetClassLongPtrA(hwnd, GCLP_HICON)),
              LoadIconA(nullptr, IDI_APPLICATION));
    EXPECT_EQ(reinterpret_cast<HICON>(GetClassLongPtrA(hwnd, GCLP_HICONSM)),
              LoadIconA(nullptr, IDI_APPLICATION));
    EXPECT_EQ(reinterpret_cast<HCURSOR>(GetClassLongPtrA(hwnd, GCLP_HCURSOR)),
              LoadCursorA(nullptr, IDC_ARROW));
    const LONG_PTR style = GetWindowLongPtrA(hwnd, GWL_STYLE);
    EXPECT_EQ(style & WS_OVERLAPPEDWINDOW, WS_OVERLAPPEDWINDOW);

    RECT frame, client;
    GetWindowRect(hwnd, &frame);
    GetClientRect(hwnd, &client);
    EXPECT_EQ(frame.left, 100);
    EXPECT_EQ(frame.top, 100);
    EXPECT_EQ(frame.right - frame.left, 900);
    EXPECT_EQ(frame.bottom - frame.top, 900);
    // The client area is the frame less its borders and caption, and the handle knows it.
    EXPECT_LT(client.right, 900);
    EXPECT_LT(client.bottom, 900);
    int width = 0, height = 0;
    Q_get_client_size(window, &width, &height);
    EXPECT_EQ(width, client.right);
    EXPECT_EQ(height, client.bottom);

    // Start-up saw the real client size, while the window was still hidden.
    EXPECT_TRUE(recording.created);
    EXPECT_FALSE(recording.visible_at_create);
    EXPECT_EQ(recording.client_width_at_create, client.right);
    EXPECT_EQ(recording.client_height_at_create, client.bottom);
    EXPECT_FALSE(IsWindowVisible(hwnd));
    Q_show_window(window);
    EXPECT_TRUE(IsWindowVisible(hwnd));
}

TEST_F(Win32Window, MessagesReachTheProcedureUnchanged) {
    const struct {
        UINT message;
        WPARAM wparam;
        LPARAM lparam;
    } sent[] = {
        // A pointer just left of and above the client area: both halves 65535, not -1.
        {WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(0xFFFF, 0xFFFF)},
        {WM_MOUSEMOVE, 0, MAKELPARAM(891, 7)},
        {WM_RBUTTONUP, 0, MAKELPARAM(12, 34)},
        {WM_KEYDOWN, VK_LEFT, 0x014B0001},
        {WM_KEYDOWN, 'Q', 0x00100001},
    };
    for (const auto &m : sent) {
        recording.messages.clear();
        EXPECT_EQ(SendMessageA(hwnd, m.message, m.wparam, m.lparam), 0);
        ASSERT_EQ(recording.messages.size(), 1u) << m.message;
        EXPECT_EQ(recording.messages[0].message, m.message);
        EXPECT_EQ(recording.messages[0].wparam, m.wparam);
        EXPECT_EQ(recording.messages[0].lparam, m.lparam);
    }
    EXPECT_EQ(Q_lparam_low(MAKELPARAM(0xFFFF, 0xFFFF)), 65535u);

    // What the procedure leaves alone is Windows' own default handling.
    EXPECT_EQ(SendMessageA(hwnd, WM_GETTEXTLENGTH, 0, 0), static_cast<LRESULT>(strlen(kTitle)));
}

TEST_F(Win32Window, ResizingReportsTheNewClientSize) {
    recording.messages.clear();
    Q_resize_window(window, 500, 400);
    int width = 0, height = 0;
    Q_get_client_size(window, &width, &height);
    EXPECT_EQ(width, 500);
    EXPECT_EQ(height, 400);
    ASSERT_GE(count_of(Q_WM_SIZE), 1u);
    std::intptr_t last_size = 0;
    for (const recorded_message &m : recording.messages)
        if (m.message == Q_WM_SIZE) last_size = m.lparam;
    EXPECT_EQ(Q_lparam_low(last_size), 500u);
    EXPECT_EQ(Q_lparam_high(last_size), 400u);
}

TEST_F(Win32Window, PaintComesAtOnceAndOnlyWhenInvalid) {
    Q_show_window(window);
    pump();
    const int before = recording.paints;
    Q_update_window(window);  // nothing invalid: no paint
    EXPECT_EQ(recording.paints, before);
    Q_invalidate_window(window);
    Q_update_window(window);
    EXPECT_EQ(recording.paints, before + 1);
    // The paint validated the window: nothing is left to paint.
    RECT pending;
    EXPECT_FALSE(GetUpdateRect(hwnd, &pending, FALSE));
    Q_update_window(window);
    EXPECT_EQ(recording.paints, before + 1);
}

// Five columns by three rows of colours over the whole buffer, so that a mirrored or flipped
// copy shows.
void fill_grid(Q_surface *buffer) {
    const std::uint16_t colours[3][5] = {{0x7FFF, 0x7C00, 0x03E0, 0x001F, 0x4210},
                                         {0x0421, 0x7BDE, 0x3DEF, 0x5294, 0x1234},
                                         {0x6318, 0x0C63, 0x7FE0, 0x03FF, 0x7C1F}};
    const int width = Q_surface_width(buffer), height = Q_surface_height(buffer);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 5; ++column) {
            Q_fill_rect(buffer, width * column / 5, height * row / 3, width * (column + 1) / 5,
                        height * (row + 1) / 3, colours[row][column]);
        }
    }
}

TEST_F(Win32Window, BackBufferIsShownPixelForPixel) {
    Q_show_window(window);
    pump();
    int width = 0, height = 0;
    Q_get_client_size(window, &width, &height);
    // The program's own buffer (client-sized, even width here: the bitmap is its store), then
    // one of odd width, whose rows the bitmap cannot hold as they are.
    for (const int buffer_width : {width, 301}) {
        Q_surface *buffer = Q_create_back_buffer(window, buffer_width, height - 100);
        fill_grid(buffer);
        // Whatever was shown before is cleared first, so that only this present can pass.
        InvalidateRect(hwnd, nullptr, TRUE);
        pump();
        Q_present(window, buffer);
        EXPECT_EQ(wrong_pixels(buffer), 0) << "buffer " << buffer_width << " wide";
    }
}

// Only the rows drawn since the last present are copied, but what Windows wiped (the window
// uncovered and erased, or hidden and shown again) is shown whole again at the next present.
TEST_F(Win32Window, AfterWindowsWipesTheWindowTheWholeBufferIsShownAgain) {
    Q_show_window(window);
    pump();
    int width = 0, height = 0;
    Q_get_client_size(window, &width, &height);
    Q_surface *buffer = Q_create_back_buffer(window, width, height);
    fill_grid(buffer);
    Q_present(window, buffer);
    ASSERT_EQ(wrong_pixels(buffer), 0);

    const struct {
        const char *name;
        void (*wipe)(HWND hwnd);
    } wipes[] = {
        {"erased", [](HWND hwnd) { InvalidateRect(hwnd, nullptr, TRUE); }},
        {"hidden and shown",
         [](HWND hwnd) {
             ShowWindow(hwnd, SW_HIDE);
             ShowWindow(hwnd, SW_SHOW);
         }},
    };
    for (const auto &wipe : wipes) {
        wipe.wipe(hwnd);
        pump();  // Windows paints its black background; the procedure here paints nothing
        // One pixel drawn, so that the present has a row to copy.
        Q_fill_rect(buffer, 10, 7, 11, 8, 0x7FFF);
        Q_present(window, buffer);
        EXPECT_EQ(wrong_pixels(buffer), 0) << wipe.name;
    }
}

// Both ways of closing, through Windows' own default handling: a close requested from outside
// (as a signal handler would, after three frames) and the close box's command. Each destroys
// the window, sends one WM_CLOSE before one WM_DESTROY, and the loop returns 0 with nothing
// left queued. A loop still running after 1000 frames is ended with another code.
TEST_F(Win32Window, ClosingDestroysAndTheLoopReturnsZero) {
    static const struct {
        const char *name;
        int close_at_frame;  // Q_request_close at this frame; 0: the close box's command first
    } ways[] = {{"requested", 3}, {"close box", 0}};
    for (const auto &way : ways) {
        if (window == nullptr) {  // the first way destroyed the last window
            recording = recording_type{};
            window = Q_create_main_window(&description, recording_procedure);
            ASSERT_NE(window, nullptr) << way.name;
            hwnd = own_window();
        }
        Q_show_window(window);
        pump();
        recording.messages.clear();
        static int frames, close_at_frame;
        frames = 0;
        close_at_frame = way.close_at_frame;
        if (close_at_frame == 0) PostMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        const Q_host_loop host = {
            Q_handle_waiting_messages,
            [](Q_window *) {
                ++frames;
                if (frames == close_at_frame) Q_request_close();
                if (frames == 1000) Q_post_quit_message(99);
            },
        };
        EXPECT_EQ(Q_run_main_loop(window, host), 0) << way.name << ", after " << frames;
        window = nullptr;
        if (close_at_frame != 0) {
            EXPECT_EQ(frames, close_at_frame) << way.name;
        }
        EXPECT_FALSE(IsWindow(hwnd)) << way.name;
        ASSERT_EQ(count_of(Q_WM_CLOSE), 1u) << way.name;
        ASSERT_EQ(count_of(Q_WM_DESTROY), 1u) << way.name;
        std::size_t close_at = 0, destroy_at = 0;
        for (std::size_t i = 0; i < recording.messages.size(); ++i) {
            if (recording.messages[i].message == Q_WM_CLOSE) close_at = i;
            if (recording.messages[i].message == Q_WM_DESTROY) destroy_at = i;
        }
        EXPECT_LT(close_at, destroy_at) << way.name;
        Q_message left;
        EXPECT_FALSE(Q_peek_message(&left)) << way.name;
        Q_shutdown_platform();
    }
}

// Minimized after its third frame and restored by a timer 300 ms later: the loop makes no
// frame while the window is minimized, waits for the timer's message instead, and goes on
// with the next frames once it is restored.
TEST_F(Win32Window, AMinimizedWindowMakesNoFramesUntilRestored) {
    Q_show_window(window);
    pump();
    static int frames, frames_while_minimized, restores;
    static HWND shown;
    frames = frames_while_minimized = restores = 0;
    shown = hwnd;
    const Q_host_loop host = {
        Q_handle_waiting_messages,
        [](Q_window *) {
            ++frames;
            if (IsIconic(shown)) ++frames_while_minimized;
            if (frames == 3) {
                ShowWindow(shown, SW_MINIMIZE);
                SetTimer(shown, 1, 300, [](HWND hwnd, UINT, UINT_PTR timer, DWORD) {
                    KillTimer(hwnd, timer);
                    ++restores;
                    ShowWindow(hwnd, SW_RESTORE);
                });
            }
            if (frames == 6) Q_request_close();
            if (frames == 1000) Q_post_quit_message(99);
        },
    };
    EXPECT_EQ(Q_run_main_loop(window, host), 0) << "after " << frames << " frames";
    EXPECT_EQ(frames, 6);
    EXPECT_EQ(restores, 1);
    EXPECT_EQ(frames_while_minimized, 0);
}

// A procedure that posts no quit message when its window is destroyed: the loop ends a second
// after the window is gone, with 0, rather than waiting for a quit that never comes.
TEST_F(Win32Window, WithoutAQuitTheLoopEndsASecondAfterTheWindow) {
    Q_show_window(window);
    pump();
    recording.quit_on_destroy = false;
    static int frames;
    frames = 0;
    const Q_host_loop host = {
        Q_handle_waiting_messages,
        [](Q_window *) {
            if (++frames == 3) Q_request_close();
        },
    };
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Q_run_main_loop(window, host), 0);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(frames, 3);
    EXPECT_GE(waited, std::chrono::seconds(1));
    Q_message left;
    EXPECT_FALSE(Q_peek_message(&left));
}

// Moved onto a monitor of 200% (WM_DPICHANGED, as Windows sends it): the client area becomes
// twice the picture's, which keeps its size in picture pixels; each picture pixel shows as a
// 2 x 2 block; pointer positions and sizes reach the program in picture pixels. At 300% the
// window would not fit the 2048-pixel screen three times as large, so it stays at 2; back at
// 100% it is the picture's size again.
TEST_F(Win32Window, AMonitorOfAnotherScaleScalesThePictureByAWholeNumber) {
    Q_show_window(window);
    pump();
    int width = 0, height = 0;
    Q_get_client_size(window, &width, &height);
    Q_surface *buffer = Q_create_back_buffer(window, width, height);
    fill_grid(buffer);
    const auto move_to_dpi = [this](int dpi) {
        RECT suggested;
        GetWindowRect(hwnd, &suggested);
        SendMessageA(hwnd, WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                     reinterpret_cast<LPARAM>(&suggested));
        pump();
    };
    const struct { int dpi, scale; } moves[] = {{192, 2}, {288, 2}, {96, 1}};
    for (const auto &move : moves) {
        SCOPED_TRACE(move.dpi);
        move_to_dpi(move.dpi);
        RECT client;
        GetClientRect(hwnd, &client);
        EXPECT_EQ(client.right, move.scale * width);
        EXPECT_EQ(client.bottom, move.scale * height);
        int picture_width = 0, picture_height = 0;
        Q_get_client_size(window, &picture_width, &picture_height);
        EXPECT_EQ(picture_width, width);
        EXPECT_EQ(picture_height, height);

        Q_present(window, buffer);
        const std::vector<std::uint32_t> shown = client_pixels(client.right, client.bottom);
        const std::uint16_t *drawn = Q_surface_pixels(buffer);
        int wrong = 0;
        for (int y = 0; y < client.bottom; ++y) {
            for (int x = 0; x < client.right; ++x) {
                const std::uint32_t expected = shown_colour(
                    drawn[static_cast<std::size_t>(y / move.scale) * width + x / move.scale]);
                if (shown[static_cast<std::size_t>(y) * client.right + x] != expected &&
                    wrong++ < 5)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") is not its block's colour";
            }
        }

        recording.messages.clear();
        SendMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(201, 101));
        ASSERT_EQ(count_of(Q_WM_LBUTTONDOWN), 1u);
        EXPECT_EQ(Q_lparam_low(recording.messages.back().lparam), 201u / move.scale);
        EXPECT_EQ(Q_lparam_high(recording.messages.back().lparam), 101u / move.scale);
    }

    // The program asks for another size in its own pixels: the window grows by its scale.
    move_to_dpi(192);
    recording.messages.clear();
    Q_resize_window(window, 500, 400);
    RECT client;
    GetClientRect(hwnd, &client);
    EXPECT_EQ(client.right, 1000);
    EXPECT_EQ(client.bottom, 800);
    ASSERT_GE(count_of(Q_WM_SIZE), 1u);
    EXPECT_EQ(Q_lparam_low(recording.messages.back().lparam), 500u);
    EXPECT_EQ(Q_lparam_high(recording.messages.back().lparam), 400u);
}

}  // namespace
