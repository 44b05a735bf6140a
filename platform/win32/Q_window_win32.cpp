// Q_window_win32.cpp -- the Win32 backend: one real window of the program's own class, whose
// messages Windows delivers to the toolkit's window procedure unchanged, painted from a 16-bit
// device-independent bitmap that is the back buffer's own store. The toolkit's host loop runs
// it: the backend empties Windows' queue when the loop gathers events, waits for a message when
// it waits, and says when the window is minimized, which nobody sees. The program is aware of
// each monitor's own scale: at 200% and more its own window shows each picture pixel as a
// whole block. Beside the program's own window, the display modes: the whole screen (a popup
// over the primary monitor), the screensaver (a topmost popup over every monitor, the same
// picture on each, ended by the user's first touch) and a window inside another program's
// (the screensaver's preview); these show the picture by the scaling rule. Scaled, the picture
// is widened into a 32-bit bitmap of the scaled size.
#include "Q_window_win32.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Q_pacer.h"
#include "Q_picture_scale.h"
#include "Q_pixel_convert.h"
#include "Q_platform.h"
#include "Q_surface.h"
#include "Q_window_backend.h"

// Where the picture shows scaled by a whole number: an area of the client area (a monitor's,
// under the screensaver; all of it otherwise), the picture's placement on it, and the picture
// widened for it into a 32-bit top-down bitmap, scale x scale pixels a picture pixel.
struct scaled_view_type {
    RECT area;
    Q_picture_placement placement;
    HDC dc;
    HBITMAP bitmap;
    std::uint32_t *bits;
    int bitmap_width, bitmap_height;
};

// The most monitors the screensaver shows the picture on: beyond them, the others stay black.
static constexpr int most_views = 16;

// The program has one window; this is everything Windows holds for it.
struct win32_window_type {
    HWND hwnd;
    Q_window *window;              // the handle the toolkit sees; null once destroyed
    Q_window_procedure procedure;  // the procedure the window is created with
    // The back buffer: a top-down 16-bit DIB section selected into an off-screen DC. Its bits
    // are the drawing surface's store, so presenting is one BitBlt.
    HDC memory_dc;
    HBITMAP bitmap;
    const std::uint16_t *bitmap_bits;
    int buffer_width;
    int buffer_height;
    // Where the back buffer could not be the bitmap itself (see win32_create_store), presented
    // rows pass through this bitmap instead, as large as the client area.
    HDC staging_dc;
    HBITMAP staging_bitmap;
    std::uint16_t *staging_bits;
    int staging_width;  // rounded up to even, as GDI pads 16-bit rows to 4 bytes
    int staging_height;
    // Inside the loop's own UpdateWindow: a paint at any other time is Windows asking for
    // what it lost.
    bool painting_on_request;

    // The display mode the window was made in (Q_DISPLAY_WINDOW: the program's own window). In
    // the others, and in the program's own window at a scale of 2 or more, the client area
    // shows the picture in views, scaled by a whole number: the program's client area is the
    // picture's (the rule's square; the window's own client area divided by its scale),
    // pointer positions are mapped back to it, and presents widen the rows into each view's
    // bitmap.
    Q_display_kind kind;
    int largest_side;
    int window_scale;  // the program's own window: each picture pixel is this many pixels square
    scaled_view_type views[most_views];
    int view_count;  // none: the picture 1:1, straight from the back buffer's bitmap
    // The screensaver: where the pointer was when it started, and whether the window has
    // been active (losing activation ends it only after it had it).
    POINT pointer_start;
    bool was_active;
    bool closing;  // a close is on its way: one per window
    // The preview: the window it lives in, watched on a timer.
    HWND parent;
};

static win32_window_type main_window;
// How far the pointer may drift before the screensaver takes it as the user's.
static constexpr int screensaver_pointer_slack = 4;
// How often the preview looks whether its parent is still there, in milliseconds.
static constexpr UINT preview_watch_interval = 250;
static constexpr UINT_PTR preview_watch_timer = 1;
static HINSTANCE start_instance = nullptr;
static int start_show_command = SW_SHOWDEFAULT;
static std::string registered_class;  // empty until the class is registered

void Q_win32_set_start_parameters(HINSTANCE instance, int show_command) {
    start_instance = instance;
    start_show_command = show_command;
}

static HINSTANCE instance(void) {
    return start_instance ? start_instance : GetModuleHandleA(nullptr);
}

static win32_window_type *data_of(Q_window *window) {
    return static_cast<win32_window_type *>(window->backend_data);
}

// ---- Scaled monitors: the program is aware of each monitor's own scale (its manifest says
// so), so Windows hands it real pixels and never stretches its window. The calls for that are
// looked up by name, as Windows before 10 lacks some of them.

template <typename Function>
static Function *windows_function(const char *library, const char *name) {
    HMODULE module = LoadLibraryA(library);
    const FARPROC found = module ? GetProcAddress(module, name) : nullptr;
    return reinterpret_cast<Function *>(reinterpret_cast<void (*)(void)>(found));
}

// The dots per inch a monitor is set to (96 at 100%): the system's where Windows cannot say.
static int monitor_dpi(HMONITOR monitor) {
    using get_dpi_for_monitor_type = HRESULT WINAPI(HMONITOR, int, UINT *, UINT *);
    static auto *const get_dpi_for_monitor =
        windows_function<get_dpi_for_monitor_type>("shcore.dll", "GetDpiForMonitor");
    constexpr int effective_dpi = 0;  // MDT_EFFECTIVE_DPI: the scale the user set
    UINT x = 0, y = 0;
    if (get_dpi_for_monitor && get_dpi_for_monitor(monitor, effective_dpi, &x, &y) == S_OK && x > 0)
        return static_cast<int>(x);
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : Q_standard_dpi;
}

static int window_dpi(HWND hwnd) {
    static auto *const get_dpi_for_window =
        windows_function<decltype(GetDpiForWindow)>("user32.dll", "GetDpiForWindow");
    const UINT dpi = get_dpi_for_window ? get_dpi_for_window(hwnd) : 0;
    return dpi > 0 ? static_cast<int>(dpi)
                   : monitor_dpi(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST));
}

// How large a frame of these styles is at dpi: how much wider and higher than its client area.
static SIZE frame_at_dpi(DWORD style, DWORD extended_style, int dpi) {
    static auto *const adjust_for_dpi = windows_function<decltype(AdjustWindowRectExForDpi)>(
        "user32.dll", "AdjustWindowRectExForDpi");
    RECT frame = {0, 0, 0, 0};
    if (adjust_for_dpi) {
        adjust_for_dpi(&frame, style, FALSE, extended_style, static_cast<UINT>(dpi));
    } else {
        AdjustWindowRectEx(&frame, style, FALSE, extended_style);
    }
    return SIZE{frame.right - frame.left, frame.bottom - frame.top};
}

// The frame of the window as it is, at dpi.
static SIZE window_frame(HWND hwnd, int dpi) {
    return frame_at_dpi(static_cast<DWORD>(GetWindowLongPtrA(hwnd, GWL_STYLE)),
                        static_cast<DWORD>(GetWindowLongPtrA(hwnd, GWL_EXSTYLE)), dpi);
}

// Where the program's own window goes, and the scale it shows its picture at. At 100% (96 dpi)
// just as its description says. On a monitor of another scale, as the description shows at
// 100%: its client area (Q_framed_client_size) at the monitor's whole scale (Q_window_scale)
// in the frame of that dpi, its place counted from the monitor's top-left in pixels of 100%,
// and moved back onto the work area where it would leave it.
static int place_program_window(const Q_window_description *description, DWORD style,
                                DWORD extended_style, int *x, int *y, int *outer_width,
                                int *outer_height) {
    HMONITOR handle =
        MonitorFromPoint(POINT{description->x, description->y}, MONITOR_DEFAULTTOPRIMARY);
    const int dpi = monitor_dpi(handle);
    if (dpi == Q_standard_dpi) return 1;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoA(handle, &monitor);
    const RECT &screen = monitor.rcMonitor, &work = monitor.rcWork;
    int client_width = 1, client_height = 1;
    Q_framed_client_size(description, &client_width, &client_height);
    const SIZE frame = frame_at_dpi(style, extended_style, dpi);
    const int scale = Q_window_scale(dpi, client_width, client_height, frame.cx, frame.cy,
                                     work.right - work.left, work.bottom - work.top);
    *outer_width = scale * client_width + frame.cx;
    *outer_height = scale * client_height + frame.cy;
    const int left = screen.left + MulDiv(description->x - screen.left, dpi, Q_standard_dpi);
    const int top = screen.top + MulDiv(description->y - screen.top, dpi, Q_standard_dpi);
    *x = std::max<int>(work.left, std::min<int>(left, work.right - *outer_width));
    *y = std::max<int>(work.top, std::min<int>(top, work.bottom - *outer_height));
    return scale;
}

// Sizes the window so that its client area is client_width x client_height, its top-left
// corner at (x, y) unless keep_place: by the frame that dpi gives, then once more by what is
// still off, should Windows draw a frame of another size than it said.
static void size_client_area(HWND hwnd, int dpi, int client_width, int client_height,
                             bool keep_place, int x = 0, int y = 0) {
    const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (keep_place ? SWP_NOMOVE : 0);
    const SIZE frame = window_frame(hwnd, dpi);
    SetWindowPos(hwnd, nullptr, x, y, client_width + frame.cx, client_height + frame.cy, flags);
    RECT client, outer;
    if (!GetClientRect(hwnd, &client) || !GetWindowRect(hwnd, &outer)) return;
    if (client.right == client_width && client.bottom == client_height) return;
    SetWindowPos(hwnd, nullptr, 0, 0, outer.right - outer.left + client_width - client.right,
                 outer.bottom - outer.top + client_height - client.bottom, flags | SWP_NOMOVE);
}

// The program's own window on a monitor at dpi, where suggested places it: its scale chosen
// for that monitor (Q_window_scale) for the picture's size as it is, and the window sized to
// show it at that scale, with the frame of that dpi.
static void fit_window_to_dpi(win32_window_type *w, int dpi, const RECT &suggested) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoA(MonitorFromRect(&suggested, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT &work = monitor.rcWork;
    const SIZE frame = window_frame(w->hwnd, dpi);
    const int width = w->window->client_width, height = w->window->client_height;
    w->window_scale = Q_window_scale(dpi, width, height, frame.cx, frame.cy, work.right - work.left,
                                     work.bottom - work.top);
    size_client_area(w->hwnd, dpi, w->window_scale * width, w->window_scale * height, false,
                     suggested.left, suggested.top);
}

// A top-down 16-bit BI_RGB bitmap (5 bits each of red, green and blue, bit 15 unused: the
// pixel store's own layout) selected into a new DC compatible with the window's; false, with
// nothing made, where GDI cannot provide one.
static bool create_rgb555_bitmap(HWND hwnd, int width, int height, HDC *memory_dc, HBITMAP *bitmap,
                                 void **bits) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // negative: rows top to bottom, as the surface keeps them
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 16;
    info.bmiHeader.biCompression = BI_RGB;
    HDC window_dc = GetDC(hwnd);
    *bits = nullptr;
    *bitmap = CreateDIBSection(window_dc, &info, DIB_RGB_COLORS, bits, nullptr, 0);
    *memory_dc = *bitmap ? CreateCompatibleDC(window_dc) : nullptr;
    ReleaseDC(hwnd, window_dc);
    if (*bitmap == nullptr || *memory_dc == nullptr || *bits == nullptr) {
        if (*memory_dc) DeleteDC(*memory_dc);
        if (*bitmap) DeleteObject(*bitmap);
        *memory_dc = nullptr;
        *bitmap = nullptr;
        return false;
    }
    SelectObject(*memory_dc, *bitmap);
    return true;
}

// GDI pads every row of a 16-bit bitmap to a multiple of 4 bytes, so only a bitmap of even
// width keeps the surface's rows of exactly width pixels; for an odd width the surface keeps
// its own store and presented rows go through the staging bitmap.
static std::uint16_t *win32_create_store(Q_window *window, int width, int height) {
    win32_window_type *w = data_of(window);
    if (width % 2 != 0 || w->bitmap != nullptr) return nullptr;
    void *bits = nullptr;
    if (!create_rgb555_bitmap(w->hwnd, width, height, &w->memory_dc, &w->bitmap, &bits))
        return nullptr;
    w->bitmap_bits = static_cast<const std::uint16_t *>(bits);
    w->buffer_width = width;
    w->buffer_height = height;
    return static_cast<std::uint16_t *>(bits);
}

// Copies rows first_row to end_row - 1 of the client area into the staging bitmap (made to
// fit the client area) and from there to the window.
static void present_through_staging(win32_window_type *w, HDC window_dc,
                                    const std::uint16_t *pixels, int width, int height,
                                    int first_row, int end_row) {
    const int even_width = width + width % 2;
    if (w->staging_width != even_width || w->staging_height != height) {
        if (w->staging_dc) DeleteDC(w->staging_dc);
        if (w->staging_bitmap) DeleteObject(w->staging_bitmap);
        void *bits = nullptr;
        if (!create_rgb555_bitmap(w->hwnd, even_width, height, &w->staging_dc, &w->staging_bitmap,
                                  &bits)) {
            w->staging_dc = nullptr;
            w->staging_bitmap = nullptr;
            w->staging_width = w->staging_height = 0;
            return;
        }
        w->staging_bits = static_cast<std::uint16_t *>(bits);
        w->staging_width = even_width;
        w->staging_height = height;
        // A new staging bitmap holds nothing yet: fill all of it.
        first_row = 0;
        end_row = height;
    }
    for (int row = first_row; row < end_row; ++row) {
        std::memcpy(w->staging_bits + static_cast<std::size_t>(row) * even_width,
                    pixels + static_cast<std::size_t>(row) * width,
                    static_cast<std::size_t>(width) * sizeof(std::uint16_t));
    }
    BitBlt(window_dc, 0, first_row, width, end_row - first_row, w->staging_dc, 0, first_row,
           SRCCOPY);
}

// Paints outer black outside the rectangle inner.
static void fill_black_around(HDC dc, const RECT &outer, const RECT &inner) {
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    const RECT bands[] = {
        {outer.left, outer.top, outer.right, std::min(inner.top, outer.bottom)},
        {outer.left, std::max(inner.bottom, outer.top), outer.right, outer.bottom},
        {outer.left, std::max(inner.top, outer.top), std::min(inner.left, outer.right),
         std::min(inner.bottom, outer.bottom)},
        {std::max(inner.right, outer.left), std::max(inner.top, outer.top), outer.right,
         std::min(inner.bottom, outer.bottom)},
    };
    for (const RECT &band : bands) {
        if (band.left < band.right && band.top < band.bottom) FillRect(dc, &band, black);
    }
}

// Lets go of a view's bitmap, if any; the view's next present makes a new one.
static void release_view_bitmap(scaled_view_type *view) {
    if (view->dc) DeleteDC(view->dc);
    if (view->bitmap) DeleteObject(view->bitmap);
    view->dc = nullptr;
    view->bitmap = nullptr;
    view->bits = nullptr;
    view->bitmap_width = view->bitmap_height = 0;
}

// One view of a present: rows first_row to end_row - 1 of the picture (width x height pixels)
// widened into the view's bitmap, each pixel a scale x scale block, and those rows put on the
// screen with one BitBlt; a present of every row also paints the rest of the view's area
// black. Measured against GDI stretching the 16-bit rows itself (StretchDIBits with
// COLORONCOLOR), the widening gave 1.7 to 2.1 times the frames on screens of 1920 x 1080 and
// 2560 x 1440, and as many on one of 3840 x 2160 (bench_scaled_present_win32, under Wine).
static void present_view(scaled_view_type *view, HDC window_dc, const std::uint16_t *pixels,
                         int width, int height, int first_row, int end_row) {
    const int scale = std::max(view->placement.scale, 1);
    if (view->bitmap_width != width * scale || view->bitmap_height != height * scale) {
        release_view_bitmap(view);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width * scale;
        info.bmiHeader.biHeight = -height * scale;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void *bits = nullptr;
        view->bitmap = CreateDIBSection(window_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        view->dc = view->bitmap ? CreateCompatibleDC(window_dc) : nullptr;
        if (view->bitmap == nullptr || view->dc == nullptr || bits == nullptr) {
            release_view_bitmap(view);
            return;
        }
        SelectObject(view->dc, view->bitmap);
        view->bits = static_cast<std::uint32_t *>(bits);
        view->bitmap_width = width * scale;
        view->bitmap_height = height * scale;
        first_row = 0;  // the new bitmap holds nothing yet
        end_row = height;
    }
    // The bitmap is the scaled picture alone: the area around it is painted black whenever
    // every row is presented.
    const Q_picture_placement picture{scale, 0, 0, 0, view->bitmap_width, view->bitmap_height};
    const Q_scaled_present plan =
        Q_plan_scaled_present(picture, width, height, first_row, end_row, true);
    const int left = view->area.left + view->placement.left;
    const int top = view->area.top + view->placement.top;
    const int rows = plan.end_row - plan.first_row;
    if (rows > 0 && plan.columns > 0) {
        const std::ptrdiff_t pitch = static_cast<std::ptrdiff_t>(view->bitmap_width) * 4;
        Q_widen_rows_scaled(
            pixels + static_cast<std::size_t>(plan.first_row) * width,
            static_cast<std::size_t>(width), plan.columns, rows, scale,
            view->bits + static_cast<std::ptrdiff_t>(plan.first_row) * scale * view->bitmap_width,
            pitch);
        GdiFlush();
        BitBlt(window_dc, left, top + plan.first_row * scale, plan.columns * scale, rows * scale,
               view->dc, 0, plan.first_row * scale, SRCCOPY);
    }
    if (plan.whole_area) {
        const RECT shown = {left, top, left + view->bitmap_width, top + view->bitmap_height};
        fill_black_around(window_dc, view->area, shown);
    }
}

// Puts the rows drawn since the last present on the screen: in every view, scaled; otherwise
// with one BitBlt, straight from the back buffer's bitmap where they came from it. A present
// of every row (after a resize or an exposure) also paints the client area beyond the picture
// black, whatever Windows left there.
static void win32_present(Q_window *window, const std::uint16_t *pixels, int width, int height,
                          int first_row, int end_row) {
    win32_window_type *w = data_of(window);
    HDC window_dc = GetDC(w->hwnd);
    if (w->view_count > 0) {
        for (int i = 0; i < w->view_count; ++i)
            present_view(&w->views[i], window_dc, pixels, width, height, first_row, end_row);
        ReleaseDC(w->hwnd, window_dc);
        return;
    }
    const bool from_bitmap = w->memory_dc != nullptr && window->last_presented != nullptr &&
                             Q_surface_pixels(window->last_presented) == w->bitmap_bits;
    if (from_bitmap) {
        const int end = std::min(end_row, w->buffer_height);
        if (first_row < end) {
            BitBlt(window_dc, 0, first_row, w->buffer_width, end - first_row, w->memory_dc, 0,
                   first_row, SRCCOPY);
        }
        if (first_row == 0 && end_row == height) {
            HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
            const RECT right = {w->buffer_width, 0, width, height};
            const RECT below = {0, w->buffer_height, std::min(width, w->buffer_width), height};
            if (right.left < right.right && right.top < right.bottom)
                FillRect(window_dc, &right, black);
            if (below.left < below.right && below.top < below.bottom)
                FillRect(window_dc, &below, black);
        }
    } else {
        present_through_staging(w, window_dc, pixels, width, height, first_row, end_row);
    }
    ReleaseDC(w->hwnd, window_dc);
}

static void win32_show(Q_window *window) {
    win32_window_type *w = data_of(window);
    if (w->kind == Q_DISPLAY_WINDOW) {
        ShowWindow(w->hwnd, start_show_command);
    } else if (w->kind == Q_DISPLAY_IN_WINDOW) {
        ShowWindow(w->hwnd, SW_SHOWNA);  // a preview takes nothing from its parent
    } else {
        ShowWindow(w->hwnd, SW_SHOW);
        SetForegroundWindow(w->hwnd);
    }
}

// Sizes the frame so that the client area becomes client_width x client_height (times the
// program's own window's scale); the new size reaches the toolkit with the WM_SIZE that Windows
// sends.
static void win32_resize(Q_window *window, int client_width, int client_height) {
    const win32_window_type *w = data_of(window);
    const int scale = w->kind == Q_DISPLAY_WINDOW ? w->window_scale : 1;
    size_client_area(w->hwnd, window_dpi(w->hwnd), scale * client_width, scale * client_height,
                     true);
}

// The back buffer's bitmap stays: the drawing surface keeps using it as its store until the
// process ends.
static void win32_destroy(Q_window *window) {
    win32_window_type *w = data_of(window);
    for (scaled_view_type &view : w->views) release_view_bitmap(&view);
    w->view_count = 0;
    if (w->staging_dc) DeleteDC(w->staging_dc);
    if (w->staging_bitmap) DeleteObject(w->staging_bitmap);
    w->staging_dc = nullptr;
    w->staging_bitmap = nullptr;
    w->staging_bits = nullptr;
    w->staging_width = w->staging_height = 0;
    w->window = nullptr;
    w->hwnd = nullptr;
}

// Any part that Windows itself marked for painting since the last paint (uncovered, shown
// again) may have lost what it showed: the next present puts every row there.
static void win32_invalidate(Q_window *window) {
    HWND hwnd = data_of(window)->hwnd;
    if (GetUpdateRect(hwnd, nullptr, FALSE)) Q_expose_window(window);
    InvalidateRect(hwnd, nullptr, FALSE);
}

static void win32_update(Q_window *window) {
    win32_window_type *w = data_of(window);
    w->painting_on_request = true;
    UpdateWindow(w->hwnd);
    w->painting_on_request = false;
}

static std::intptr_t win32_default_procedure(Q_window *window, unsigned message,
                                             std::uintptr_t wparam, std::intptr_t lparam) {
    return DefWindowProcA(data_of(window)->hwnd, message, wparam, lparam);
}

static void win32_destroy_window(Q_window *window) {
    DestroyWindow(data_of(window)->hwnd);
}

static void win32_post_quit(int exit_code) {
    PostQuitMessage(exit_code);
}

static void win32_wait_for_events(Q_window * /*window*/, std::int64_t timeout_ns) {
    MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(Q_wait_milliseconds(timeout_ns)),
                                QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

// Empties the thread's queue as a message loop does: each message to its window's procedure
// (and so to the toolkit's) through DispatchMessageA, which may destroy the window. The quit
// message ends the emptying and goes on the toolkit's queue, where the host loop takes it. A
// close asked for from outside (a signal) closes the window the ordinary way.
static void win32_gather_events(Q_window * /*window*/) {
    if (Q_take_close_request() && main_window.hwnd) PostMessageA(main_window.hwnd, WM_CLOSE, 0, 0);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            Q_post_message(nullptr, Q_WM_QUIT, msg.wParam, 0);
            return;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

static const Q_window_backend win32_backend = {
    .gather_events = win32_gather_events,
    .present = win32_present,
    .show = win32_show,
    .resize = win32_resize,
    .destroy = win32_destroy,
    .create_store = win32_create_store,
    .invalidate = win32_invalidate,
    .update = win32_update,
    .default_procedure = win32_default_procedure,
    .destroy_window = win32_destroy_window,
    .post_quit = win32_post_quit,
    .wait_for_events = win32_wait_for_events,
};

// The monitors' rectangles on the desktop, at most most_views of them.
struct monitor_list_type {
    RECT monitors[most_views];
    int count;
};

static BOOL CALLBACK add_monitor(HMONITOR /*monitor*/, HDC /*dc*/, LPRECT rectangle, LPARAM list) {
    auto *monitors = reinterpret_cast<monitor_list_type *>(list);
    if (monitors->count < most_views) monitors->monitors[monitors->count++] = *rectangle;
    return TRUE;
}

// Lays out the views of the client area as it is now and returns the program's client size:
// in the program's own window, the client area divided by its scale (one view where that is 2
// or more); under the screensaver, a view on every monitor, the same picture on all
// (Q_place_picture_on_areas); in the other modes, one view of the whole client area by the
// scaling rule.
static void place_views(win32_window_type *w, int *picture_width, int *picture_height) {
    RECT client;
    GetClientRect(w->hwnd, &client);
    monitor_list_type areas{};
    if (w->kind == Q_DISPLAY_SCREENSAVER) {
        // Monitors in the window's own coordinates: the window's origin is the desktop's
        // top-left, to the left of and above the primary monitor where others lie there.
        EnumDisplayMonitors(nullptr, nullptr, add_monitor, reinterpret_cast<LPARAM>(&areas));
        POINT origin = {0, 0};
        ClientToScreen(w->hwnd, &origin);
        for (int m = 0; m < areas.count; ++m) OffsetRect(&areas.monitors[m], -origin.x, -origin.y);
    }
    if (areas.count == 0) {
        areas.monitors[0] = client;
        areas.count = 1;
    }
    Q_area_size sizes[most_views];
    Q_picture_placement placements[most_views];
    for (int m = 0; m < areas.count; ++m) {
        sizes[m] = {areas.monitors[m].right - areas.monitors[m].left,
                    areas.monitors[m].bottom - areas.monitors[m].top};
    }
    int count = areas.count;
    if (w->kind == Q_DISPLAY_WINDOW) {
        const int scale = std::max(w->window_scale, 1);
        *picture_width = std::max<int>(client.right / scale, 1);
        *picture_height = std::max<int>(client.bottom / scale, 1);
        placements[0] = Q_picture_placement{scale, 0, 0, 0, client.right, client.bottom};
        if (scale == 1) count = 0;
    } else if (w->kind == Q_DISPLAY_SCREENSAVER) {
        Q_place_picture_on_areas(sizes, count, w->largest_side, placements);
        *picture_width = *picture_height = placements[0].side;
    } else {
        placements[0] = Q_place_picture(sizes[0].width, sizes[0].height, w->largest_side);
        *picture_width = *picture_height = placements[0].side;
    }
    for (int i = 0; i < most_views; ++i) {
        scaled_view_type &view = w->views[i];
        if (i >= count) {
            release_view_bitmap(&view);
            continue;
        }
        view.area = areas.monitors[i];
        view.placement = placements[i];
    }
    w->view_count = count;
}

// Has the window closed the ordinary way (WM_CLOSE), once.
static void close_once(win32_window_type *w) {
    if (w->closing) return;
    w->closing = true;
    PostMessageA(w->hwnd, WM_CLOSE, 0, 0);
}

// The screensaver's window covers the whole virtual screen, or the full screen's window its
// monitor, as they are now.
static RECT screen_rectangle(Q_display_kind kind) {
    if (kind == Q_DISPLAY_SCREENSAVER) {
        const int x = GetSystemMetrics(SM_XVIRTUALSCREEN), y = GetSystemMetrics(SM_YVIRTUALSCREEN);
        return RECT{x, y, x + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                    y + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    }
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoA(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
    return monitor.rcMonitor;
}

// What the display modes make of a message before the program sees it. Returns true with
// *result where the message stops here; otherwise the message goes on, *lparam mapped where
// it holds a pointer position.
static bool display_mode_message(UINT message, WPARAM wparam, LPARAM *lparam, LRESULT *result) {
    win32_window_type *w = &main_window;
    *result = 0;
    switch (w->kind) {
        case Q_DISPLAY_WINDOW:
            if (message == WM_DPICHANGED) {
                // Moved onto a monitor of another scale (or the scale changed): the window is
                // sized again for it where Windows suggests, its picture the same size.
                fit_window_to_dpi(w, LOWORD(wparam), *reinterpret_cast<const RECT *>(*lparam));
                return true;
            }
            break;
        case Q_DISPLAY_SCREENSAVER:
            // The screensaver ends at the user's first touch: a key, a button, the pointer moved
            // more than a few pixels from where it was, or another window taking activation.
            switch (message) {
                case WM_KEYDOWN:
                case WM_SYSKEYDOWN:
                case WM_LBUTTONDOWN:
                case WM_RBUTTONDOWN:
                case WM_MBUTTONDOWN:
                case WM_XBUTTONDOWN:
                    close_once(w);
                    return true;
                case WM_MOUSEMOVE: {
                    POINT now;
                    GetCursorPos(&now);
                    if (std::abs(now.x - w->pointer_start.x) > screensaver_pointer_slack ||
                        std::abs(now.y - w->pointer_start.y) > screensaver_pointer_slack) {
                        close_once(w);
                    }
                    return true;
                }
                case WM_ACTIVATE:
                    if (LOWORD(wparam) != WA_INACTIVE) {
                        w->was_active = true;
                    } else if (w->was_active) {
                        close_once(w);
                    }
                    return false;
                case WM_ACTIVATEAPP:
                    if (!wparam && w->was_active) close_once(w);
                    return false;
                case WM_SETCURSOR:
                    SetCursor(nullptr);
                    *result = TRUE;
                    return true;
                case WM_SYSCOMMAND:
                    // Not a second screensaver over this one.
                    if ((wparam & 0xFFF0) == SC_SCREENSAVE) return true;
                    return false;
                case WM_LBUTTONUP:
                case WM_RBUTTONUP:
                case WM_KEYUP:
                case WM_SYSKEYUP:
                case WM_CHAR:
                case WM_SYSCHAR:
                    return true;
                default:
                    break;
            }
            break;
        case Q_DISPLAY_IN_WINDOW:
            // A preview only shows: input belongs to the window it lives in.
            if ((message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
                (message >= WM_KEYFIRST && message <= WM_KEYLAST)) {
                return true;
            }
            if (message == WM_TIMER && wparam == preview_watch_timer) {
                // The parent gone, the preview goes; a parent of another size, it follows.
                RECT parent_client, own;
                if (!IsWindow(w->parent) || !GetClientRect(w->parent, &parent_client)) {
                    close_once(w);
                } else if (GetClientRect(w->hwnd, &own) && (own.right != parent_client.right ||
                                                            own.bottom != parent_client.bottom)) {
                    SetWindowPos(w->hwnd, nullptr, 0, 0, parent_client.right, parent_client.bottom,
                                 SWP_NOZORDER | SWP_NOACTIVATE);
                }
                return true;
            }
            break;
        case Q_DISPLAY_FULLSCREEN:
            // A full screen has no close box: Esc is the way out (Alt+F4 works as anywhere).
            if (message == WM_KEYDOWN && wparam == VK_ESCAPE) {
                close_once(w);
                return true;
            }
            break;
    }
    if (message == WM_DISPLAYCHANGE && w->kind != Q_DISPLAY_IN_WINDOW &&
        w->kind != Q_DISPLAY_WINDOW) {
        const RECT screen = screen_rectangle(w->kind);
        SetWindowPos(w->hwnd, nullptr, screen.left, screen.top, screen.right - screen.left,
                     screen.bottom - screen.top, SWP_NOZORDER | SWP_NOACTIVATE);
        return false;
    }
    switch (message) {
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP: {
            if (w->view_count == 0) break;  // the picture 1:1: positions go on unchanged
            // Client positions are signed 16-bit; the picture's pixel under them, in the view
            // they fall in (else the first), goes on.
            const POINT at = {static_cast<short>(LOWORD(*lparam)),
                              static_cast<short>(HIWORD(*lparam))};
            const scaled_view_type *view = &w->views[0];
            for (int i = 0; i < w->view_count; ++i) {
                if (PtInRect(&w->views[i].area, at)) view = &w->views[i];
            }
            int picture_x = 0, picture_y = 0;
            Q_area_to_picture(view->placement, at.x - view->area.left, at.y - view->area.top,
                              &picture_x, &picture_y);
            *lparam = static_cast<LPARAM>(Q_make_point_lparam(picture_x, picture_y));
            break;
        }
        default:
            break;
    }
    return false;
}

// The window class's procedure. Every message goes on to the toolkit's procedure unchanged
// (its numbers are Windows' own; pointer positions stay packed in lParam); what the toolkit
// does not handle comes back to DefWindowProcA through win32_default_procedure. Around that,
// the handle is made when the window is, keeps its client size, paints between BeginPaint
// and EndPaint, and is released when the window is gone.
static LRESULT CALLBACK window_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    Q_window *window = reinterpret_cast<Q_window *>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (window == nullptr) {
        // Only WM_GETMINMAXINFO comes before WM_NCCREATE: Windows' own handling serves it.
        if (message != WM_NCCREATE) return DefWindowProcA(hwnd, message, wparam, lparam);
        main_window.hwnd = hwnd;
        window = Q_create_window(&win32_backend, &main_window, 1, 1);
        Q_set_window_procedure(window, main_window.procedure);
        main_window.window = window;
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
    }
    LRESULT handled = 0;
    if (display_mode_message(message, wparam, &lparam, &handled)) return handled;
    switch (message) {
        case WM_CREATE: {
            // Start-up reads the client size to size the back buffer: the picture's.
            int width = 1, height = 1;
            place_views(&main_window, &width, &height);
            Q_record_client_size(window, width, height);
            break;
        }
        case WM_SIZE: {
            // Minimized, the window is seen by nobody: the loop rests until it is restored, and
            // the client area keeps its size meanwhile, as the program knows it.
            Q_set_window_seen(window, wparam != SIZE_MINIMIZED);
            if (wparam == SIZE_MINIMIZED) return 0;
            int width = 1, height = 1;
            place_views(&main_window, &width, &height);
            Q_record_client_size(window, width, height);
            // Scaled, the program hears of the picture's size; 1:1, the message is Windows' own.
            if (main_window.view_count > 0)
                return Q_send_message(window, message, wparam, Q_make_point_lparam(width, height));
            break;
        }
        case WM_ERASEBKGND:
            // Windows is about to paint the class background over the client area.
            Q_expose_window(window);
            break;
        case WM_PAINT: {
            if (!main_window.painting_on_request) Q_expose_window(window);
            PAINTSTRUCT ps;
            BeginPaint(hwnd, &ps);
            Q_send_message(window, message, wparam, lparam);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_NCDESTROY: {
            const LRESULT result = Q_send_message(window, message, wparam, lparam);
            SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
            Q_release_window(window);
            return result;
        }
        default:
            break;
    }
    return Q_send_message(window, message, wparam, lparam);
}

// A failed assertion's report, in a box of Windows' own, over the window while it is up.
static void show_message_box(const char *caption, const char *text) {
    MessageBoxA(main_window.hwnd, text, caption, MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

Q_window *Q_create_main_window(const Q_window_description *description,
                               Q_window_procedure procedure) {
    const char *title = description->title;
    if (main_window.window) {
        Q_print_for_user(stderr, "%s: only one window can be open at a time\n", title);
        return nullptr;
    }
    if (registered_class.empty()) {
        // The class is named as the title, with the program's icon (else the stock one), the
        // arrow, and a black background wherever the back buffer does not reach.
        WNDCLASSEXA wndclass{};
        wndclass.cbSize = sizeof wndclass;
        wndclass.style = CS_HREDRAW | CS_VREDRAW;
        wndclass.lpfnWndProc = window_procedure;
        wndclass.cbClsExtra = 0;
        wndclass.cbWndExtra = 0;
        wndclass.hInstance = instance();
        // The program's own icon (resource 1) where its executable carries one.
        wndclass.hIcon = LoadIconA(instance(), MAKEINTRESOURCEA(1));
        if (wndclass.hIcon == nullptr) wndclass.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
        wndclass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        wndclass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        wndclass.lpszMenuName = nullptr;
        wndclass.lpszClassName = title;
        wndclass.hIconSm = wndclass.hIcon;
        if (RegisterClassExA(&wndclass) == 0) {
            Q_print_for_user(stderr, "%s: the window class could not be registered (error %lu)\n",
                             title, GetLastError());
            return nullptr;
        }
        registered_class = title;
    }
    main_window = win32_window_type{};
    main_window.procedure = procedure ? procedure : Q_default_window_procedure;
    const Q_display_mode &mode = Q_get_display_mode();
    main_window.kind = mode.kind;
    main_window.largest_side =
        std::max(1, std::min(description->max_client_width, description->max_client_height));
    int x = description->x, y = description->y;
    int outer_width = description->outer_width, outer_height = description->outer_height;
    DWORD style = WS_OVERLAPPEDWINDOW, extended_style = 0;
    HWND parent = nullptr;
    main_window.window_scale = 1;
    switch (mode.kind) {
        case Q_DISPLAY_WINDOW:
            main_window.window_scale = place_program_window(description, style, extended_style, &x,
                                                            &y, &outer_width, &outer_height);
            break;
        case Q_DISPLAY_FULLSCREEN: {
            // A borderless window over the primary monitor, in its current mode.
            style = WS_POPUP;
            const RECT screen = screen_rectangle(mode.kind);
            x = screen.left;
            y = screen.top;
            outer_width = screen.right - screen.left;
            outer_height = screen.bottom - screen.top;
            break;
        }
        case Q_DISPLAY_SCREENSAVER: {
            // The screensaver: over every monitor and every other window, without a cursor.
            style = WS_POPUP;
            extended_style = WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
            const RECT screen = screen_rectangle(mode.kind);
            x = screen.left;
            y = screen.top;
            outer_width = screen.right - screen.left;
            outer_height = screen.bottom - screen.top;
            GetCursorPos(&main_window.pointer_start);
            break;
        }
        case Q_DISPLAY_IN_WINDOW: {
            // A child filling the client area of the window named by its handle.
            parent = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(mode.window_id));
            RECT parent_client;
            if (!IsWindow(parent) || !GetClientRect(parent, &parent_client)) {
                Q_print_for_user(stderr, "%s: bad --window-id '%llu': no such window\n",
                                 mode.program_name,
                                 static_cast<unsigned long long>(mode.window_id));
                Q_refuse_display_mode();
                return nullptr;
            }
            style = WS_CHILD | WS_CLIPSIBLINGS;
            x = y = 0;
            outer_width = parent_client.right;
            outer_height = parent_client.bottom;
            main_window.parent = parent;
            break;
        }
    }
    // The window procedure makes the handle at WM_NCCREATE, and WM_CREATE reaches procedure
    // before CreateWindowExA returns: start-up runs inside the creation, so a failed
    // assertion there shows its box too.
    Q_set_message_box_handler(show_message_box);
    HWND hwnd = CreateWindowExA(extended_style, registered_class.c_str(), title, style, x, y,
                                outer_width, outer_height, parent, nullptr, instance(), nullptr);
    if (hwnd == nullptr) {
        Q_set_message_box_handler(nullptr);
        Q_print_for_user(stderr, "%s: the window could not be created (error %lu)\n", title,
                         GetLastError());
        return nullptr;
    }
    if (mode.kind == Q_DISPLAY_SCREENSAVER) ShowCursor(FALSE);
    if (mode.kind == Q_DISPLAY_IN_WINDOW)
        SetTimer(hwnd, preview_watch_timer, preview_watch_interval, nullptr);
    return main_window.window;
}

int Q_run_main_loop(Q_window *window, Q_host_loop host) {
    return Q_run_host_loop(window, host);
}

void Q_shutdown_platform(void) {
    if (!registered_class.empty() && main_window.window == nullptr) {
        UnregisterClassA(registered_class.c_str(), instance());
        registered_class.clear();
    }
}
