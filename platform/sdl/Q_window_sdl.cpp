// Q_window_sdl.cpp -- the SDL2 backend: one real window whose events become posted messages
// and whose client area shows the presented pixels 1:1 at the top-left, black beyond. Each
// present widens the rows that changed. On a local X display with shared memory the rows go
// to the screen without waiting for the display server (Q_window_x11_shm.cpp). On Wayland
// the window has the screen's real pixels (more than its size says on a high-density
// screen), and the rows are widened onto them in whole-number blocks, in buffers shared with
// the compositor (Q_wayland_shm.cpp), whose frame answers also say whether anybody sees the
// window (Q_wayland_frames.cpp). Elsewhere, and wherever those fail, the rows are widened
// straight into the window's own surface.
#include "Q_window_sdl.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "Q_pacer.h"
#include "Q_picture_scale.h"
#include "Q_pixel_convert.h"
#include "Q_wayland_frames.h"
#include "Q_wayland_shm.h"
#include "Q_window_backend.h"
#include "Q_window_x11_in_window.h"
#include "Q_window_x11_shm.h"

// The program has one window; this is everything SDL holds for it.
struct sdl_window_type {
    SDL_Window *window;
    Q_window *handle;
    // The window's own pixels as last presented to, which the window system shows as they
    // are. SDL makes a new surface after a resize, which holds nothing yet: a present that
    // finds another surface than this one writes it whole.
    SDL_Surface *surface;
    // The way around the surface on X, while the display takes it; null otherwise.
    Q_x11_shm_presenter *x11_presenter;
    // The way around the surface on Wayland, onto the window's real pixels; null elsewhere.
    Q_wayland_shm_presenter *wayland_presenter;
    // Whether the compositor still draws the window (Wayland only; null elsewhere).
    Q_wayland_frames *frames;
    // What SDL last said of the window: hidden (unmapped), minimized.
    bool hidden, minimized;
    SDL_Cursor *cursor;
    bool shown;
    bool close_posted;  // one close per window, however many ways it was asked for
    // Full screen: the window covers the screen and shows the picture by the scaling rule on
    // its pixels; the client area the program sees is the rule's square, and pointer
    // positions are mapped back to it.
    bool fullscreen;
    int largest_side;  // the largest client side the program accepts
    Q_picture_placement placement;
    // The surface shows nothing of ours yet, or lost it: the next present of every row
    // writes it whole, the black around the picture included.
    bool whole_surface_due;
};

static sdl_window_type sdl_window;
static bool video_started = false;

// The window's size in real pixels, which SDL gives in the desktop's units otherwise.
static void pixel_size(int *width, int *height) {
    SDL_GetWindowSizeInPixels(sdl_window.window, width, height);
}

// Where the client area lies on the window's pixels: the rule's square on the full screen;
// in a window, at the top-left in whole-number blocks (1:1 but on Wayland's denser screens).
static Q_picture_placement client_on_pixels(const Q_window *window) {
    if (sdl_window.fullscreen) return sdl_window.placement;
    int width = 0, height = 0;
    pixel_size(&width, &height);
    return Q_place_client_in_pixels(window->client_width, window->client_height, width, height);
}

// A pointer position on the SDL window (in the desktop's units) as the program's client area
// has it.
static std::intptr_t point_lparam(const Q_window *window, int x, int y) {
    if (Q_sdl_window_of(window)) {
        int width = 0, height = 0, pixel_width = 0, pixel_height = 0;
        SDL_GetWindowSize(sdl_window.window, &width, &height);
        pixel_size(&pixel_width, &pixel_height);
        Q_area_to_picture(client_on_pixels(window), Q_units_to_pixels(x, width, pixel_width),
                          Q_units_to_pixels(y, height, pixel_height), &x, &y);
    }
    return Q_make_point_lparam(x, y);
}

static void post_close(Q_window *window) {
    if (sdl_window.close_posted) return;
    sdl_window.close_posted = true;
    Q_post_message(window, Q_WM_CLOSE, 0, 0);
}

// The virtual-key code for an SDL key, or 0 for a key that has none. Where a virtual-key code
// is the key's ASCII code (letters in upper case, digits, space, return, escape, backspace,
// tab), SDL's key code is that same character.
static unsigned virtual_key_for(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<unsigned>(key - SDLK_a + 'A');
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<unsigned>(key);
    if (key >= SDLK_F1 && key <= SDLK_F12) return Q_VK_F1 + static_cast<unsigned>(key - SDLK_F1);
    if (key >= SDLK_F13 && key <= SDLK_F24)
        return Q_VK_F1 + 12 + static_cast<unsigned>(key - SDLK_F13);
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return Q_VK_NUMPAD0 + 1 + static_cast<unsigned>(key - SDLK_KP_1);
    struct key_code_pair {
        SDL_Keycode key;
        unsigned code;
    };
    static const key_code_pair pairs[] = {
        {SDLK_BACKSPACE, Q_VK_BACK},
        {SDLK_TAB, Q_VK_TAB},
        {SDLK_RETURN, Q_VK_RETURN},
        {SDLK_KP_ENTER, Q_VK_RETURN},
        {SDLK_ESCAPE, Q_VK_ESCAPE},
        {SDLK_SPACE, Q_VK_SPACE},
        {SDLK_LSHIFT, Q_VK_SHIFT},
        {SDLK_RSHIFT, Q_VK_SHIFT},
        {SDLK_LCTRL, Q_VK_CONTROL},
        {SDLK_RCTRL, Q_VK_CONTROL},
        {SDLK_LALT, Q_VK_MENU},
        {SDLK_RALT, Q_VK_MENU},
        {SDLK_PAUSE, Q_VK_PAUSE},
        {SDLK_CAPSLOCK, Q_VK_CAPITAL},
        {SDLK_PAGEUP, Q_VK_PRIOR},
        {SDLK_PAGEDOWN, Q_VK_NEXT},
        {SDLK_END, Q_VK_END},
        {SDLK_HOME, Q_VK_HOME},
        {SDLK_LEFT, Q_VK_LEFT},
        {SDLK_UP, Q_VK_UP},
        {SDLK_RIGHT, Q_VK_RIGHT},
        {SDLK_DOWN, Q_VK_DOWN},
        {SDLK_PRINTSCREEN, Q_VK_SNAPSHOT},
        {SDLK_INSERT, Q_VK_INSERT},
        {SDLK_DELETE, Q_VK_DELETE},
        {SDLK_LGUI, Q_VK_LWIN},
        {SDLK_RGUI, Q_VK_RWIN},
        {SDLK_APPLICATION, Q_VK_APPS},
        {SDLK_KP_0, Q_VK_NUMPAD0},
        {SDLK_KP_MULTIPLY, Q_VK_MULTIPLY},
        {SDLK_KP_PLUS, Q_VK_ADD},
        {SDLK_KP_MINUS, Q_VK_SUBTRACT},
        {SDLK_KP_PERIOD, Q_VK_DECIMAL},
        {SDLK_KP_DIVIDE, Q_VK_DIVIDE},
        {SDLK_NUMLOCKCLEAR, Q_VK_NUMLOCK},
        {SDLK_SCROLLLOCK, Q_VK_SCROLL},
        {SDLK_SEMICOLON, Q_VK_OEM_1},
        {SDLK_EQUALS, Q_VK_OEM_PLUS},
        {SDLK_COMMA, Q_VK_OEM_COMMA},
        {SDLK_MINUS, Q_VK_OEM_MINUS},
        {SDLK_PERIOD, Q_VK_OEM_PERIOD},
        {SDLK_SLASH, Q_VK_OEM_2},
        {SDLK_BACKQUOTE, Q_VK_OEM_3},
        {SDLK_LEFTBRACKET, Q_VK_OEM_4},
        {SDLK_BACKSLASH, Q_VK_OEM_5},
        {SDLK_RIGHTBRACKET, Q_VK_OEM_6},
        {SDLK_QUOTE, Q_VK_OEM_7},
    };
    for (const key_code_pair &pair : pairs) {
        if (pair.key == key) return pair.code;
    }
    return 0;
}

static void post_button(Q_window *window, const SDL_MouseButtonEvent &button, bool down) {
    unsigned message;
    if (button.button == SDL_BUTTON_LEFT) {
        message = down ? Q_WM_LBUTTONDOWN : Q_WM_LBUTTONUP;
    } else if (button.button == SDL_BUTTON_RIGHT) {
        message = down ? Q_WM_RBUTTONDOWN : Q_WM_RBUTTONUP;
    } else {
        return;
    }
    Q_post_message(window, message, 0, point_lparam(window, button.x, button.y));
}

// The screen changed size (or scale) under the full-screen window: the rule places the
// picture anew on its pixels.
static void place_on_screen(Q_window *window) {
    int screen_width = 0, screen_height = 0;
    pixel_size(&screen_width, &screen_height);
    const Q_picture_placement before = sdl_window.placement;
    sdl_window.placement = Q_place_picture(screen_width, screen_height, sdl_window.largest_side);
    sdl_window.whole_surface_due = true;
    Q_x11_shm_expose(sdl_window.x11_presenter);
    Q_wayland_shm_expose(sdl_window.wayland_presenter);
    if (sdl_window.placement.side != before.side) {
        Q_set_client_size(window, sdl_window.placement.side, sdl_window.placement.side);
    } else {
        Q_expose_window(window);
    }
}

// Tells the host loop whether anybody sees the window, from what SDL last said of it and, on
// Wayland, from whether a frame request has long gone unanswered (the compositor draws the
// window nowhere).
static void report_seen(Q_window *window) {
    const bool drawn =
        !sdl_window.frames || !Q_wayland_frames_unanswered(sdl_window.frames, Q_steady_clock());
    Q_set_window_seen(window, !sdl_window.hidden && !sdl_window.minimized && drawn);
}

static void handle_window_event(Q_window *window, const SDL_WindowEvent &event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            if (Q_sdl_window_of(window) && sdl_window.fullscreen) {
                place_on_screen(window);
            } else {
                Q_set_client_size(window, event.data1, event.data2);
            }
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            // The loop's next idle paint covers it; a paint message of our own would paint a
            // frame that no frame step preceded.
            Q_expose_window(window);
            if (Q_sdl_window_of(window)) {
                sdl_window.whole_surface_due = true;
                Q_x11_shm_expose(sdl_window.x11_presenter);
                Q_wayland_shm_expose(sdl_window.wayland_presenter);
            }
            break;
        case SDL_WINDOWEVENT_CLOSE:
            post_close(window);
            break;
        // Nobody sees a window that is unmapped (X's window managers minimize so) or minimized;
        // the host loop rests meanwhile.
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_SHOWN:
            sdl_window.hidden = event.event == SDL_WINDOWEVENT_HIDDEN;
            report_seen(window);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            sdl_window.minimized = event.event == SDL_WINDOWEVENT_MINIMIZED;
            report_seen(window);
            break;
        default:
            break;
    }
}

void Q_sdl_post_event_messages(Q_window *window, const SDL_Event *event) {
    switch (event->type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            post_button(window, event->button, event->type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_MOUSEMOTION:
            // Outside the client area (while a button holds the pointer) the position is
            // negative or past the edge; the packing wraps it to unsigned 16 bits.
            Q_post_message(window, Q_WM_MOUSEMOVE, 0,
                           point_lparam(window, event->motion.x, event->motion.y));
            break;
        case SDL_KEYDOWN:
            Q_post_message(window, Q_WM_KEYDOWN, virtual_key_for(event->key.keysym.sym), 0);
            // A full screen has no close box: Esc is the way out.
            if (event->key.keysym.sym == SDLK_ESCAPE && Q_sdl_window_of(window) &&
                sdl_window.fullscreen) {
                post_close(window);
            }
            break;
        case SDL_WINDOWEVENT:
            handle_window_event(window, event->window);
            break;
        case SDL_QUIT:
            post_close(window);
            break;
        default:
            break;
    }
}

// The program has one SDL window, so every event SDL reports is the window's. On Wayland the
// frame answers count too, which come with no event of the window's.
static void sdl_gather_events(Q_window *window) {
    if (Q_take_close_request()) post_close(window);
    SDL_Event event;
    while (SDL_PollEvent(&event)) Q_sdl_post_event_messages(window, &event);
    if (sdl_window.frames) report_seen(window);
}

// The compositor answered a frame request: where the loop rests for want of one, an event of
// our own ends its wait.
static Uint32 frame_answer_event = 0;
static void frame_answered(void * /*data*/) {
    if (frame_answer_event == 0 || !sdl_window.handle || Q_window_is_seen(sdl_window.handle))
        return;
    SDL_Event event{};
    event.type = frame_answer_event;
    SDL_PushEvent(&event);
}

bool Q_sdl_write_rows(SDL_Surface *surface, const std::uint16_t *pixels, int width, int height,
                      int first_row, int end_row, SDL_Rect *written) {
    first_row = std::max(first_row, 0);
    end_row = std::min(end_row, surface->h);
    if (first_row >= end_row || surface->w <= 0) return false;
    const int copy_width = std::clamp(width, 0, surface->w);
    const int copy_end_row = std::clamp(height, first_row, end_row);
    if (copy_width > 0 && copy_end_row > first_row) {
        if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
        auto *rows = static_cast<std::uint8_t *>(surface->pixels);
        const bool screen_format = surface->format->format == SDL_PIXELFORMAT_XRGB8888;
        // A screen of another format gets each row widened here first, then repacked by SDL:
        // SDL's own widening of 5-bit components is not the program's.
        static std::vector<std::uint32_t> widened_row;
        if (!screen_format) widened_row.resize(static_cast<std::size_t>(copy_width));
        for (int row = first_row; row < copy_end_row; ++row) {
            std::uint8_t *target = rows + static_cast<std::size_t>(row) * surface->pitch;
            Q_widen_rgb555_to_xrgb8888(
                pixels + static_cast<std::size_t>(row) * width,
                screen_format ? reinterpret_cast<std::uint32_t *>(target) : widened_row.data(),
                static_cast<std::size_t>(copy_width));
            if (!screen_format) {
                SDL_ConvertPixels(copy_width, 1, SDL_PIXELFORMAT_XRGB8888, widened_row.data(),
                                  copy_width * 4, surface->format->format, target, surface->pitch);
            }
        }
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    }
    // Black where the client area (as the surface may briefly be larger than it) ends.
    const Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
    if (copy_width < surface->w && copy_end_row > first_row) {
        const SDL_Rect right = {copy_width, first_row, surface->w - copy_width,
                                copy_end_row - first_row};
        SDL_FillRect(surface, &right, black);
    }
    if (copy_end_row < end_row) {
        const SDL_Rect below = {0, copy_end_row, surface->w, end_row - copy_end_row};
        SDL_FillRect(surface, &below, black);
    }
    *written = SDL_Rect{0, first_row, surface->w, end_row - first_row};
    return true;
}

bool Q_sdl_write_scaled_rows(SDL_Surface *surface, const std::uint16_t *pixels, int width,
                             int height, int first_row, int end_row,
                             const Q_picture_placement &placement, bool whole_due,
                             SDL_Rect *written) {
    // The placement as it lies on this surface, which may briefly differ from the area it
    // was made for.
    Q_picture_placement place = placement;
    place.scale = std::max(place.scale, 1);
    place.area_width = surface->w;
    place.area_height = surface->h;
    place.left = std::clamp(place.left, 0, surface->w);
    place.top = std::clamp(place.top, 0, surface->h);
    const Q_scaled_present plan =
        Q_plan_scaled_present(place, width, height, first_row, end_row, whole_due);
    if (!Q_scaled_present_puts_anything(plan)) return false;
    const int scale = place.scale, rows = plan.end_row - plan.first_row;
    if (plan.whole_area) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    if (rows > 0 && plan.columns > 0) {
        if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
        auto *origin =
            static_cast<std::uint8_t *>(surface->pixels) +
            static_cast<std::ptrdiff_t>(place.top + plan.first_row * scale) * surface->pitch;
        const std::uint16_t *source =
            pixels + static_cast<std::size_t>(plan.first_row) * static_cast<std::size_t>(width);
        if (surface->format->format == SDL_PIXELFORMAT_XRGB8888) {
            Q_widen_rows_scaled(source, static_cast<std::size_t>(width), plan.columns, rows, scale,
                                reinterpret_cast<std::uint32_t *>(origin) + place.left,
                                surface->pitch);
        } else {
            // Another format: each scaled row widened here, then repacked by SDL.
            static std::vector<std::uint32_t> widened_row;
            const int row_width = plan.columns * scale;
            widened_row.resize(static_cast<std::size_t>(row_width));
            const int bytes_per_pixel = surface->format->BytesPerPixel;
            for (int row = 0; row < rows; ++row) {
                Q_widen_rgb555_to_xrgb8888_scaled(source + static_cast<std::size_t>(row) * width,
                                                  widened_row.data(),
                                                  static_cast<std::size_t>(plan.columns), scale);
                for (int copy = 0; copy < scale; ++copy) {
                    SDL_ConvertPixels(
                        row_width, 1, SDL_PIXELFORMAT_XRGB8888, widened_row.data(), row_width * 4,
                        surface->format->format,
                        origin + static_cast<std::ptrdiff_t>(row * scale + copy) * surface->pitch +
                            place.left * bytes_per_pixel,
                        surface->pitch);
                }
            }
        }
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    }
    *written = plan.whole_area ? SDL_Rect{0, 0, surface->w, surface->h}
                               : SDL_Rect{place.left, place.top + plan.first_row * scale,
                                          plan.columns * scale, rows * scale};
    return true;
}

// The way around SDL's surface, where SDL's window is on an X display (SDL's X driver is
// built in and chose X): the shared-memory presenter, on the window SDL made.
static Q_x11_shm_presenter *open_x11_presenter(SDL_Window *window) {
#ifdef SDL_VIDEO_DRIVER_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        return Q_x11_shm_open_window(DisplayString(info.info.x11.display), info.info.x11.window);
    }
#endif
    static_cast<void>(window);
    return nullptr;
}

// The display refused the way around SDL's surface: the surface takes over, from a present
// that writes it whole.
static void give_up_x11_presenter(void) {
    Q_x11_shm_close(sdl_window.x11_presenter);
    sdl_window.x11_presenter = nullptr;
    sdl_window.surface = nullptr;
}

// Presents left until the display is taken to refuse one (Q_sdl_refuse_shared_present);
// negative: never.
static int presents_until_refusal = -1;

// A Wayland present is committed with a frame request, whose answer says that the
// compositor still draws the window.
static void ask_for_frame(void * /*data*/) {
    if (sdl_window.frames) Q_wayland_ask_for_frame(sdl_window.frames, Q_steady_clock());
}

// The compositor refused the shared buffers: the window's surface takes over, from a present
// that writes it whole. SDL may make the window's Wayland surface anew for it, which the
// frame requests were asked on: the window counts as seen for as long as SDL says so.
static void give_up_wayland_presenter(void) {
    Q_wayland_shm_close(sdl_window.wayland_presenter);
    sdl_window.wayland_presenter = nullptr;
    Q_wayland_stop_watching(sdl_window.frames);
    sdl_window.frames = nullptr;
    sdl_window.surface = nullptr;
}

static void sdl_present(Q_window *window, const std::uint16_t *pixels, int width, int height,
                        int first_row, int end_row) {
    if (sdl_window.wayland_presenter) {
        const bool refused = presents_until_refusal >= 0 && presents_until_refusal-- == 0;
        if (!refused &&
            Q_wayland_shm_present(sdl_window.wayland_presenter, pixels, width, height, first_row,
                                  end_row, client_on_pixels(window), ask_for_frame, nullptr)) {
            return;
        }
        give_up_wayland_presenter();
    }
    const Q_picture_placement *placement = sdl_window.fullscreen ? &sdl_window.placement : nullptr;
    if (sdl_window.x11_presenter) {
        const bool refused = presents_until_refusal >= 0 && presents_until_refusal-- == 0;
        if (!refused && Q_x11_shm_present(sdl_window.x11_presenter, pixels, width, height,
                                          first_row, end_row, placement)) {
            return;
        }
        give_up_x11_presenter();
    }
    SDL_Surface *surface = SDL_GetWindowSurface(sdl_window.window);
    if (!surface) return;
    if (surface != sdl_window.surface) {
        // A new surface holds nothing yet: every row goes on it (pixels is the whole client
        // area as last presented).
        sdl_window.surface = surface;
        sdl_window.whole_surface_due = true;
        first_row = 0;
        end_row = placement ? height : surface->h;
    }
    SDL_Rect written;
    if (placement) {
        if (!Q_sdl_write_scaled_rows(surface, pixels, width, height, first_row, end_row, *placement,
                                     sdl_window.whole_surface_due, &written)) {
            return;
        }
        // Once the whole surface is written, the black around the picture stays.
        if (written.w == surface->w && written.h == surface->h)
            sdl_window.whole_surface_due = false;
    } else if (!Q_sdl_write_rows(surface, pixels, width, height, first_row, end_row, &written)) {
        return;
    }
    SDL_UpdateWindowSurfaceRects(sdl_window.window, &written, 1);
}

static void sdl_show(Q_window * /*window*/) {
    SDL_ShowWindow(sdl_window.window);
    sdl_window.shown = true;
}

static void sdl_resize(Q_window * /*window*/, int client_width, int client_height) {
    // The new size reaches the window handle with the size event SDL reports.
    SDL_SetWindowSize(sdl_window.window, client_width, client_height);
}

static void sdl_destroy(Q_window * /*window*/) {
    Q_set_message_box_handler(nullptr);
    // Our images, buffers and frame request go before the window they are put in.
    Q_x11_shm_close(sdl_window.x11_presenter);
    Q_wayland_stop_watching(sdl_window.frames);
    Q_wayland_shm_close(sdl_window.wayland_presenter);
    // The window's surface goes with the window.
    if (sdl_window.window) SDL_DestroyWindow(sdl_window.window);
    if (sdl_window.cursor) SDL_FreeCursor(sdl_window.cursor);
    sdl_window = sdl_window_type{};
}

// A paced loop waits here between frames. SDL counts in whole milliseconds: the wait is
// rounded up, so the loop never spins on a remainder under one.
static void sdl_wait_for_events(Q_window * /*window*/, std::int64_t timeout_ns) {
    SDL_WaitEventTimeout(nullptr, Q_wait_milliseconds(timeout_ns));
}

static const Q_window_backend sdl_backend = {
    .gather_events = sdl_gather_events,
    .present = sdl_present,
    .show = sdl_show,
    .resize = sdl_resize,
    .destroy = sdl_destroy,
    .wait_for_events = sdl_wait_for_events,
};

// A failed assertion's report, in a real box while the window is up.
static void show_message_box(const char *caption, const char *text) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text,
                             sdl_window.shown ? sdl_window.window : nullptr);
}

static bool start_video(void) {
    if (video_started) return true;
    // Signals are the program's to handle (Q_request_close); SDL's own would race it.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    // Like any other window, it lets the screensaver run.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // A click that brings the window forward is still a click.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // On a Wayland desktop the window is the compositor's own, not one of its X server's
    // (which SDL 2 prefers), so that it gets the screen's real pixels. SDL_VIDEODRIVER, where
    // the user set it, still decides.
    const char *wayland_display = SDL_getenv("WAYLAND_DISPLAY");
    if (wayland_display && *wayland_display) SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland,x11");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    // Without a display SDL falls back on drivers that draw where nobody can see.
    const char *driver = SDL_GetCurrentVideoDriver();
    if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) {
        char name[32];
        SDL_strlcpy(name, driver, sizeof name);
        SDL_Quit();
        SDL_SetError("SDL found only its %s video driver", name);
        return false;
    }
    // On X11 SDL would hand the window's surface to OpenGL, which a display without a GPU
    // draws in software, pixel by pixel; the window system's own shared-memory image takes
    // the pixels as they are. (An environment variable of the same name still decides.)
    if (driver && SDL_strcmp(driver, "x11") == 0) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    video_started = true;
    return true;
}

// Sizes and places the window so that its frame is outer_width x outer_height at (x, y),
// where the window system knows the frame before the window is first shown; otherwise the
// client area keeps the outer size and its top-left corner is at (x, y).
static void place_inside_frame(SDL_Window *window, int x, int y, int outer_width,
                               int outer_height) {
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) return;
    if (top <= 0 && left <= 0 && bottom <= 0 && right <= 0) return;
    const int client_width = std::max(1, outer_width - left - right);
    const int client_height = std::max(1, outer_height - top - bottom);
    SDL_SetWindowSize(window, client_width, client_height);
    SDL_SetWindowPosition(window, x + left, y + top);
}

// A borderless window covering the screen in its current mode (no mode change), hidden.
static SDL_Window *create_fullscreen_window(const char *title, int *width, int *height) {
    SDL_DisplayMode desktop{};
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) return nullptr;
    *width = desktop.w;
    *height = desktop.h;
    return SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED_DISPLAY(0),
                            SDL_WINDOWPOS_UNDEFINED_DISPLAY(0), desktop.w, desktop.h,
                            SDL_WINDOW_HIDDEN | SDL_WINDOW_FULLSCREEN_DESKTOP |
                                SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALLOW_HIGHDPI);
}

// On Wayland: the shared buffers that put the client area on the window's real pixels, and
// the watch on the compositor's frame answers. Elsewhere, or where they cannot be had, nothing.
static void open_wayland_presenter(SDL_Window *window) {
#ifdef SDL_VIDEO_DRIVER_WAYLAND
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) return;
    sdl_window.wayland_presenter = Q_wayland_shm_open(info.info.wl.display, info.info.wl.surface);
    if (!sdl_window.wayland_presenter) return;
    if (frame_answer_event == 0) frame_answer_event = SDL_RegisterEvents(1);
    if (frame_answer_event == static_cast<Uint32>(-1)) frame_answer_event = 0;
    sdl_window.frames = Q_wayland_watch_frames(info.info.wl.surface, frame_answered, nullptr);
#else
    static_cast<void>(window);
#endif
}

Q_window *Q_create_main_window(const Q_window_description *description,
                               Q_window_procedure procedure) {
    const char *title = description->title;
    const int x = description->x, y = description->y;
    const int outer_width = description->outer_width, outer_height = description->outer_height;
    if (sdl_window.window) {
        std::fprintf(stderr, "%s: only one window can be open at a time\n", title);
        return nullptr;
    }
    const Q_display_mode &mode = Q_get_display_mode();
    const int largest_side =
        std::max(1, std::min(description->max_client_width, description->max_client_height));
    if (mode.kind == Q_DISPLAY_SCREENSAVER || mode.kind == Q_DISPLAY_IN_WINDOW) {
        // Another program's window: no SDL window at all.
        return Q_x11_create_in_window(mode, title, largest_side, procedure);
    }
    const bool fullscreen = mode.kind == Q_DISPLAY_FULLSCREEN;
    // The window's class is named as its title. SDL takes the class from its environment
    // only; a class the user chose there stands.
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", title, 0);
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", title, 0);
    SDL_SetHint(SDL_HINT_APP_NAME, title);
    if (!start_video()) {
        std::fprintf(stderr, "%s: no display could be opened (%s)\n", title, SDL_GetError());
        return nullptr;
    }
    // On Wayland the compositor places windows and draws their frame (or has SDL draw it)
    // around the client area, which is what a desktop's frame of the outer size would hold.
    const bool on_wayland = SDL_strcmp(SDL_GetCurrentVideoDriver(), "wayland") == 0;
    int client_width = outer_width, client_height = outer_height;
    if (on_wayland) Q_framed_client_size(description, &client_width, &client_height);
    SDL_Window *window =
        fullscreen
            ? create_fullscreen_window(title, &client_width, &client_height)
            : SDL_CreateWindow(title, x, y, client_width, client_height,
                               SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        std::fprintf(stderr, "%s: the window could not be created (%s)\n", title, SDL_GetError());
        return nullptr;
    }
    sdl_window = sdl_window_type{};
    sdl_window.window = window;
    // SDL's surface is asked for only where it is drawn in: on Wayland it would have SDL
    // draw through OpenGL, and perhaps make the window's Wayland surface anew.
    open_wayland_presenter(window);
    if (!sdl_window.wayland_presenter && !SDL_GetWindowSurface(window)) {
        std::fprintf(stderr, "%s: the window cannot be drawn in (%s)\n", title, SDL_GetError());
        sdl_destroy(nullptr);
        return nullptr;
    }
    if (!fullscreen && !on_wayland) place_inside_frame(window, x, y, outer_width, outer_height);
    if (!sdl_window.wayland_presenter) sdl_window.x11_presenter = open_x11_presenter(window);
    sdl_window.cursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    if (sdl_window.cursor) SDL_SetCursor(sdl_window.cursor);
    sdl_window.fullscreen = fullscreen;
    sdl_window.largest_side = largest_side;
    sdl_window.whole_surface_due = true;

    if (fullscreen) {
        // The screen's size in pixels, as the window will have it once shown; a size event
        // says so should it come out otherwise.
        pixel_size(&client_width, &client_height);
        sdl_window.placement = Q_place_picture(client_width, client_height, largest_side);
        client_width = client_height = sdl_window.placement.side;
    } else {
        SDL_GetWindowSize(window, &client_width, &client_height);
    }
    Q_window *handle = Q_create_window(&sdl_backend, &sdl_window, client_width, client_height);
    sdl_window.handle = handle;
    Q_set_message_box_handler(show_message_box);
    // SDL has no creation message of its own: deliver it here, while the window is hidden.
    Q_set_window_procedure(handle, procedure ? procedure : Q_default_window_procedure);
    Q_send_message(handle, Q_WM_CREATE, 0, 0);
    return handle;
}

SDL_Window *Q_sdl_window_of(const Q_window *window) {
    return window != nullptr && window->backend == &sdl_backend ? sdl_window.window : nullptr;
}

const char *Q_sdl_present_path(const Q_window *window) {
    if (!Q_sdl_window_of(window)) return "none";
    if (sdl_window.wayland_presenter) return "wayland-shm";
    return sdl_window.x11_presenter ? "x11-shm" : "sdl-surface";
}

void Q_sdl_refuse_shared_present(int presents) {
    presents_until_refusal = presents;
}

void Q_sdl_finish_presents(const Q_window *window) {
    if (!Q_sdl_window_of(window) || !sdl_window.x11_presenter) return;
    if (!Q_x11_shm_finish(sdl_window.x11_presenter)) give_up_x11_presenter();
}

int Q_run_main_loop(Q_window *window, Q_host_loop host) {
    return Q_run_host_loop(window, host);
}

void Q_shutdown_platform(void) {
    if (!video_started) return;
    SDL_Quit();
    video_started = false;
}
