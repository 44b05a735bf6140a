// Q_window_win32.cpp -- the Win32 backend: one real window of the program's own class, whose
// messages Windows delivers to the toolkit's window procedure unchanged, painted from a 16-bit
// device-independent bitmap that is the back buffer's own store, and a PeekMessageA loop that
// makes a frame whenever the queue is empty.
#include "Q_window_win32.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "Q_surface.h"
#include "Q_window_backend.h"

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
};

static win32_window_type main_window;
static HINSTANCE start_instance = nullptr;
static int start_show_command = SW_SHOWDEFAULT;
static std::string registered_class;  // empty until the class is registered
// Set from signal handlers (Q_request_close), so nothing but a flag.
static volatile std::sig_atomic_t close_requested = 0;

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

// Puts the rows drawn since the last present on the screen with one BitBlt, straight from the
// back buffer's bitmap where they came from it. A present of every row (after a resize or an
// exposure) also paints the client area beyond the back buffer black, whatever Windows left
// there.
static void win32_present(Q_window *window, const std::uint16_t *pixels, int width, int height,
                          int first_row, int end_row) {
    win32_window_type *w = data_of(window);
    HDC window_dc = GetDC(w->hwnd);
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
    ShowWindow(data_of(window)->hwnd, start_show_command);
}

// Sizes the frame so that the client area becomes client_width x client_height; the new size
// reaches the toolkit with the WM_SIZE that Windows sends.
static void win32_resize(Q_window *window, int client_width, int client_height) {
    HWND hwnd = data_of(window)->hwnd;
    RECT frame = {0, 0, client_width, client_height};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrA(hwnd, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrA(hwnd, GWL_EXSTYLE)));
    SetWindowPos(hwnd, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The back buffer's bitmap stays: the drawing surface keeps using it as its store until the
// process ends.
static void win32_destroy(Q_window *window) {
    win32_window_type *w = data_of(window);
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

// Windows delivers messages itself, through DispatchMessageA: nothing to gather.
static const Q_window_backend win32_backend = {
    .gather_events = nullptr,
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
};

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
    switch (message) {
        case WM_CREATE: {
            // Start-up reads the client size to size the back buffer.
            RECT client;
            GetClientRect(hwnd, &client);
            Q_record_client_size(window, client.right - client.left, client.bottom - client.top);
            break;
        }
        case WM_SIZE:
            Q_record_client_size(window, LOWORD(lparam), HIWORD(lparam));
            break;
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
        std::fprintf(stderr, "%s: only one window can be open at a time\n", title);
        return nullptr;
    }
    if (registered_class.empty()) {
        // The class is named as the title, with the stock icon and arrow, and a black
        // background wherever the back buffer does not reach.
        WNDCLASSEXA wndclass{};
        wndclass.cbSize = sizeof wndclass;
        wndclass.style = CS_HREDRAW | CS_VREDRAW;
        wndclass.lpfnWndProc = window_procedure;
        wndclass.cbClsExtra = 0;
        wndclass.cbWndExtra = 0;
        wndclass.hInstance = instance();
        wndclass.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
        wndclass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        wndclass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        wndclass.lpszMenuName = nullptr;
        wndclass.lpszClassName = title;
        wndclass.hIconSm = LoadIconA(nullptr, IDI_APPLICATION);
        if (RegisterClassExA(&wndclass) == 0) {
            std::fprintf(stderr, "%s: the window class could not be registered (error %lu)\n",
                         title, GetLastError());
            return nullptr;
        }
        registered_class = title;
    }
    main_window = win32_window_type{};
    main_window.procedure = procedure ? procedure : Q_default_window_procedure;
    // The window procedure makes the handle at WM_NCCREATE, and WM_CREATE reaches procedure
    // before CreateWindowExA returns: start-up runs inside the creation, so a failed
    // assertion there shows its box too.
    Q_set_message_box_handler(show_message_box);
    HWND hwnd = CreateWindowExA(0, registered_class.c_str(), title, WS_OVERLAPPEDWINDOW,
                                description->x, description->y, description->outer_width,
                                description->outer_height, nullptr, nullptr, instance(), nullptr);
    if (hwnd == nullptr) {
        Q_set_message_box_handler(nullptr);
        std::fprintf(stderr, "%s: the window could not be created (error %lu)\n", title,
                     GetLastError());
        return nullptr;
    }
    return main_window.window;
}

void Q_request_close(void) {
    close_requested = 1;
}

int Q_run_main_loop(Q_window *window, Q_host_loop host) {
    MSG msg;
    for (;;) {
        if (close_requested) {
            close_requested = 0;
            if (main_window.hwnd) PostMessageA(main_window.hwnd, WM_CLOSE, 0, 0);
        }
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) return static_cast<int>(msg.wParam);
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
            continue;
        }
        // Messages the toolkit queued itself come next; then, with nothing waiting, a frame.
        int exit_code = 0;
        if (!host.handle_waiting_messages(&exit_code)) return exit_code;
        if (main_window.window == window && window != nullptr) {
            host.idle_frame(window);
        } else {
            // The window is gone and its quit message not yet here: nothing to draw.
            WaitMessage();
        }
    }
}

void Q_shutdown_platform(void) {
    if (!registered_class.empty() && main_window.window == nullptr) {
        UnregisterClassA(registered_class.c_str(), instance());
        registered_class.clear();
    }
}
