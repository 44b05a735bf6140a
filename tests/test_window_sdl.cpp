// test_window_sdl.cpp -- SDL events become the messages the window procedure expects, and the
// client area's rows reach a window surface of any pixel format. No display is needed: the
// events are built by hand and posted for an offscreen window, the surfaces made in memory.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "Q_picture_scale.h"
#include "Q_window.h"
#include "Q_window_sdl.h"

namespace {

// Drains the message queue until Q_peek_message reports nothing left, so each check sees only what
// the last post produced and leaves the queue empty for the next case.
std::vector<Q_message> take_messages() {
    std::vector<Q_message> messages;
    Q_message message;
    while (Q_peek_message(&message)) messages.push_back(message);
    return messages;
}

SDL_Event button(Uint32 type, Uint8 which, int x, int y) {
    // Value-initialising the event zeroes every field the helper does not set, so the code under
    // test never reads leftovers.
    SDL_Event event{};
    event.type = type;
    event.button.button = which;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event motion(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

SDL_Event key(Uint32 type, SDL_Keycode code) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = code;
    return event;
}

// The data fields default to 0 for window events that carry no size.
SDL_Event window_event(SDL_WindowEventID id, int data1 = 0, int data2 = 0) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = id;
    event.window.data1 = data1;
    event.window.data2 = data2;
    return event;
}

// One row of the table: an SDL event and the single message it must post, or Q_WM_NULL when it
// must post none.
struct EventCase {
    const char *what;
    SDL_Event event;
    unsigned message;  // Q_WM_NULL: the event posts nothing
    std::uintptr_t wparam;
    unsigned x, y;  // the lparam's two halves
};

TEST(SdlEvents, EachInputEventPostsItsMessage) {
    // Coordinates reach the lparam as 16-bit halves, so -1 and -2 wrap to 65535 and 65534, and
    // 70000 becomes 70000 - 65536 = 4464. Letters arrive as upper case, F24 as Q_VK_F1 + 23, and
    // keypad 7 as Q_VK_NUMPAD0 + 7. A key without a code still posts a key-down with wparam 0. The
    // middle button and key releases post nothing.
    const EventCase cases[] = {
        {"left down", button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 50), Q_WM_LBUTTONDOWN, 0,
         100, 50},
        {"left up", button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 7, 8), Q_WM_LBUTTONUP, 0, 7, 8},
        {"right down", button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 140, 795), Q_WM_RBUTTONDOWN, 0,
         140, 795},
        {"right up", button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 0, 0), Q_WM_RBUTTONUP, 0, 0, 0},
        {"middle down", button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 5, 5), Q_WM_NULL, 0, 0, 0},
        {"motion inside", motion(891, 865), Q_WM_MOUSEMOVE, 0, 891, 865},
        {"motion left of and above the window", motion(-1, -2), Q_WM_MOUSEMOVE, 0, 65535, 65534},
        {"motion far past the edge", motion(70000, 3), Q_WM_MOUSEMOVE, 0, 70000 - 65536, 3},
        {"left arrow", key(SDL_KEYDOWN, SDLK_LEFT), Q_WM_KEYDOWN, Q_VK_LEFT, 0, 0},
        {"up arrow", key(SDL_KEYDOWN, SDLK_UP), Q_WM_KEYDOWN, Q_VK_UP, 0, 0},
        {"right arrow", key(SDL_KEYDOWN, SDLK_RIGHT), Q_WM_KEYDOWN, Q_VK_RIGHT, 0, 0},
        {"down arrow", key(SDL_KEYDOWN, SDLK_DOWN), Q_WM_KEYDOWN, Q_VK_DOWN, 0, 0},
        {"letter a", key(SDL_KEYDOWN, SDLK_a), Q_WM_KEYDOWN, 'A', 0, 0},
        {"letter z", key(SDL_KEYDOWN, SDLK_z), Q_WM_KEYDOWN, 'Z', 0, 0},
        {"digit 0", key(SDL_KEYDOWN, SDLK_0), Q_WM_KEYDOWN, '0', 0, 0},
        {"digit 9", key(SDL_KEYDOWN, SDLK_9), Q_WM_KEYDOWN, '9', 0, 0},
        {"space", key(SDL_KEYDOWN, SDLK_SPACE), Q_WM_KEYDOWN, ' ', 0, 0},
        {"F1", key(SDL_KEYDOWN, SDLK_F1), Q_WM_KEYDOWN, Q_VK_F1, 0, 0},
        {"F24", key(SDL_KEYDOWN, SDLK_F24), Q_WM_KEYDOWN, Q_VK_F1 + 23, 0, 0},
        {"keypad 7", key(SDL_KEYDOWN, SDLK_KP_7), Q_WM_KEYDOWN, Q_VK_NUMPAD0 + 7, 0, 0},
        {"right shift", key(SDL_KEYDOWN, SDLK_RSHIFT), Q_WM_KEYDOWN, Q_VK_SHIFT, 0, 0},
        {"comma", key(SDL_KEYDOWN, SDLK_COMMA), Q_WM_KEYDOWN, Q_VK_OEM_COMMA, 0, 0},
        {"a key with no code still arrives", key(SDL_KEYDOWN, SDLK_MUTE), Q_WM_KEYDOWN, 0, 0, 0},
        {"a key let go", key(SDL_KEYUP, SDLK_a), Q_WM_NULL, 0, 0, 0},
    };
    // The 16 x 12 window is smaller than most positions in the table, so coordinates like (891,
    // 865) show that positions pass through without being clamped to the client size.
    Q_window *window = Q_create_offscreen_window(16, 12);
    for (const EventCase &c : cases) {
        SCOPED_TRACE(c.what);
        // Posting and draining one case at a time keeps one event's messages from being counted
        // against the next.
        Q_sdl_post_event_messages(window, &c.event);
        const std::vector<Q_message> messages = take_messages();
        if (c.message == Q_WM_NULL) {
            EXPECT_TRUE(messages.empty());
            continue;
        }
        // ASSERT ends the case on a wrong count, so messages[0] below is read only when exactly
        // one message arrived.
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].window, window);
        EXPECT_EQ(messages[0].message, c.message);
        EXPECT_EQ(messages[0].wparam, c.wparam);
        EXPECT_EQ(Q_lparam_low(messages[0].lparam), c.x);
        EXPECT_EQ(Q_lparam_high(messages[0].lparam), c.y);
    }
    Q_destroy_window(window);
}

TEST(SdlEvents, SizeChangeRecordsTheClientSizeAndPostsIt) {
    Q_window *window = Q_create_offscreen_window(16, 12);
    // The size-change event carries the new client size in data1 and data2.
    const SDL_Event event = window_event(SDL_WINDOWEVENT_SIZE_CHANGED, 1800, 1700);
    Q_sdl_post_event_messages(window, &event);
    int width = 0, height = 0;
    // The new size is readable straight away, before any message is handled, so the post both
    // stores it and queues it.
    Q_get_client_size(window, &width, &height);
    EXPECT_EQ(width, 1800);
    EXPECT_EQ(height, 1700);
    const std::vector<Q_message> messages = take_messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message, Q_WM_SIZE);
    EXPECT_EQ(Q_lparam_low(messages[0].lparam), 1800u);
    EXPECT_EQ(Q_lparam_high(messages[0].lparam), 1700u);
    Q_destroy_window(window);
}

// The paint counter starts at zero and is changed only by count_paints.
int paints = 0;
// Counts paints and hands every message, paints included, to the default procedure, so the window
// behaves as it would without the counter.
std::intptr_t count_paints(Q_window *window, unsigned message, std::uintptr_t wparam,
                           std::intptr_t lparam) {
    if (message == Q_WM_PAINT) ++paints;
    return Q_default_window_procedure(window, message, wparam, lparam);
}

TEST(SdlEvents, ExposureLeavesThePaintToTheNextUpdate) {
    Q_window *window = Q_create_offscreen_window(16, 12);
    Q_set_window_procedure(window, count_paints);
    // With nothing exposed yet, this update must not paint; that gives the zero the later count is
    // measured from.
    Q_update_window(window);
    ASSERT_EQ(paints, 0);
    const SDL_Event event = window_event(SDL_WINDOWEVENT_EXPOSED);
    // Exposure queues nothing itself; its effect shows only as the one paint made by the next
    // Q_update_window.
    Q_sdl_post_event_messages(window, &event);
    EXPECT_TRUE(take_messages().empty());  // no paint of its own, which no frame step preceded
    Q_update_window(window);
    EXPECT_EQ(paints, 1);
    Q_destroy_window(window);
}

TEST(SdlEvents, CloseBoxAndQuitTogetherCloseOnce) {
    Q_window *window = Q_create_offscreen_window(16, 12);
    const SDL_Event close = window_event(SDL_WINDOWEVENT_CLOSE);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // The close box and SDL_QUIT are posted back to back, and between them they must yield a
    // single Q_WM_CLOSE.
    Q_sdl_post_event_messages(window, &close);
    Q_sdl_post_event_messages(window, &quit);
    const std::vector<Q_message> messages = take_messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message, Q_WM_CLOSE);
    EXPECT_EQ(messages[0].window, window);
    Q_destroy_window(window);
}

// Nobody sees a hidden (unmapped) or minimized window; it is seen again only once it is
// neither. X's window managers minimize by unmapping, which SDL reports as both.
TEST(SdlEvents, HiddenOrMinimizedTheWindowIsUnseenUntilItIsNeither) {
    Q_window *window = Q_create_offscreen_window(16, 12);
    // Each step is an event and whether the window counts as seen after it. A SHOWN after a
    // MINIMIZED leaves it unseen until RESTORED. A RESTORED after both HIDDEN and MINIMIZED leaves
    // it unseen until SHOWN. MAXIMIZED also ends the minimized state.
    const struct {
        SDL_WindowEventID event;
        bool seen;
    } steps[] = {
        {SDL_WINDOWEVENT_HIDDEN, false},    {SDL_WINDOWEVENT_SHOWN, true},
        {SDL_WINDOWEVENT_MINIMIZED, false}, {SDL_WINDOWEVENT_SHOWN, false},
        {SDL_WINDOWEVENT_RESTORED, true},   {SDL_WINDOWEVENT_HIDDEN, false},
        {SDL_WINDOWEVENT_MINIMIZED, false}, {SDL_WINDOWEVENT_RESTORED, false},
        {SDL_WINDOWEVENT_SHOWN, true},      {SDL_WINDOWEVENT_MINIMIZED, false},
        {SDL_WINDOWEVENT_MAXIMIZED, true},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const SDL_Event event = window_event(steps[i].event);
        Q_sdl_post_event_messages(window, &event);
        EXPECT_EQ(Q_window_is_seen(window), steps[i].seen) << "after step " << i;
    }
    // Visibility changes only update the window's state; none of them posts a message.
    EXPECT_TRUE(take_messages().empty());
    Q_destroy_window(window);
}

// The widened 8-bit value of a 5-bit component.
Uint8 widened(unsigned five_bits) {
    // Shifts the five bits to the top and copies their upper three bits into the low three, so 31
    // becomes 248 | 7 = 255, 16 becomes 128 | 4 = 132, and 0 stays 0.
    return static_cast<Uint8>((five_bits << 3) | (five_bits >> 2));
}

// A surface's pixel at (x, y), whatever its size in bytes.
Uint32 pixel_at(const SDL_Surface *surface, int x, int y) {
    // Rows are pitch bytes apart, and pitch can exceed width times BytesPerPixel, so the row
    // offset uses pitch, not width.
    const auto *at = static_cast<const std::uint8_t *>(surface->pixels) + y * surface->pitch +
                     x * surface->format->BytesPerPixel;
    Uint32 value = 0;
    // Only BytesPerPixel bytes fill the low end of the zeroed value, so a 3-byte RGB24 pixel
    // compares with its top byte 0.
    std::memcpy(&value, at, surface->format->BytesPerPixel);  // little-endian, as SDL packs
    return value;
}

// Rows 2 to 8 of a surface larger than the client area: the client's pixels widened where
// they reach (bit 15 showing nothing), black to their right and below them, and the two rows
// above untouched. The screen's own 32-bit format takes the vector path; the others are
// what a display of another depth gives.
TEST(SdlSurface, RowsReachASurfaceOfEveryFormatWithBlackBeyondTheClient) {
    // A 21 x 7 client written as rows 2 to 8 of a 25 x 9 surface. Surface rows 2 to 6 take client
    // rows 2 to 6, columns 21 to 24 are black, rows 7 and 8 lie below the client, and rows 0 and 1
    // lie outside the span.
    constexpr int client_width = 21, client_height = 7;
    std::vector<std::uint16_t> client(client_width * client_height);
    for (std::size_t i = 0; i < client.size(); ++i) {
        // The multiplier spreads values across all three components, and every fifth pixel gets
        // bit 15, starting with pixel 0 (0x8000), which must still show black.
        client[i] = static_cast<std::uint16_t>(i * 2897u + (i % 5 == 0 ? 0x8000u : 0u));
    }
    const Uint32 formats[] = {SDL_PIXELFORMAT_XRGB8888, SDL_PIXELFORMAT_ARGB8888,
                              SDL_PIXELFORMAT_XBGR8888, SDL_PIXELFORMAT_RGB565,
                              SDL_PIXELFORMAT_RGB24};
    // Every byte of the surface is filled with this value first, so any write to rows 0 and 1
    // shows up.
    constexpr std::uint8_t untouched = 0x5A;
    for (const Uint32 format : formats) {
        SCOPED_TRACE(SDL_GetPixelFormatName(format));
        SDL_Surface *surface = SDL_CreateRGBSurfaceWithFormat(0, 25, 9, 0, format);
        ASSERT_NE(surface, nullptr) << SDL_GetError();
        // pitch times 9 covers the whole surface, row padding included.
        std::memset(surface->pixels, untouched, static_cast<std::size_t>(surface->pitch) * 9);
        SDL_Rect written{};
        ASSERT_TRUE(
            Q_sdl_write_rows(surface, client.data(), client_width, client_height, 2, 9, &written));
        EXPECT_EQ(written.x, 0);
        EXPECT_EQ(written.y, 2);
        EXPECT_EQ(written.w, 25);
        EXPECT_EQ(written.h, 7);
        const Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
        // The bits that carry colour or opacity; a format's unused bits may hold anything.
        const SDL_PixelFormat *f = surface->format;
        // Masking with these bits ignores XRGB's unused byte but keeps ARGB's alpha, which
        // SDL_MapRGB sets to opaque, so written pixels must be opaque too.
        const Uint32 used = f->Rmask | f->Gmask | f->Bmask | f->Amask;
        for (int y = 0; y < 9; ++y) {
            for (int x = 0; x < 25; ++x) {
                const Uint32 value = pixel_at(surface, x, y);
                if (y < 2) {
                    Uint32 untouched_value = 0;
                    // All bytes of an untouched pixel hold the fill value, unused bits included,
                    // so this compare is not masked.
                    std::memset(&untouched_value, untouched, surface->format->BytesPerPixel);
                    ASSERT_EQ(value, untouched_value) << x << ", " << y;
                } else if (x < client_width && y < client_height) {
                    // The client array is row-major and starts at row 0, so surface row y reads
                    // client row y.
                    const unsigned pixel = client[y * client_width + x];
                    // Red is bits 10 to 14, green 5 to 9 and blue 0 to 4, each widened; bit 15 is
                    // dropped by the masks.
                    ASSERT_EQ(value & used,
                              SDL_MapRGB(f, widened((pixel >> 10) & 31), widened((pixel >> 5) & 31),
                                         widened(pixel & 31)))
                        << x << ", " << y;
                } else {
                    // This covers columns 21 to 24 of rows 2 to 6 and all of rows 7 and 8.
                    ASSERT_EQ(value & used, black) << x << ", " << y;
                }
            }
        }
        SDL_FreeSurface(surface);
    }
}

// Spans that hold no row of the surface write nothing; a client wider and taller than the
// surface is cut to it.
TEST(SdlSurface, SpansAreCutToTheSurface) {
    // The surface is 6 x 4 while the client is 10 x 8 and all white (0x7FFF), so each write must
    // be clipped on both axes.
    SDL_Surface *surface = SDL_CreateRGBSurfaceWithFormat(0, 6, 4, 0, SDL_PIXELFORMAT_XRGB8888);
    ASSERT_NE(surface, nullptr) << SDL_GetError();
    const std::vector<std::uint16_t> client(10 * 8, 0x7FFF);
    SDL_Rect written{};
    // An empty span (3 to 3) and a span starting at the surface height (4) both reach no surface
    // row, so each returns false.
    EXPECT_FALSE(Q_sdl_write_rows(surface, client.data(), 10, 8, 3, 3, &written));
    EXPECT_FALSE(Q_sdl_write_rows(surface, client.data(), 10, 8, 4, 8, &written));
    // The surface is zeroed before the clipped writes, so a row they skip stays 0.
    std::memset(surface->pixels, 0, static_cast<std::size_t>(surface->pitch) * 4);
    // The span -3 to 2 is clipped to rows 0 and 1.
    ASSERT_TRUE(Q_sdl_write_rows(surface, client.data(), 10, 8, -3, 2, &written));
    EXPECT_EQ(written.y, 0);
    EXPECT_EQ(written.h, 2);
    // The span 3 to 8 keeps only row 3, the last row of the surface.
    ASSERT_TRUE(Q_sdl_write_rows(surface, client.data(), 10, 8, 3, 8, &written));
    EXPECT_EQ(written.y, 3);
    EXPECT_EQ(written.h, 1);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            // Written rows read exactly 0x00FFFFFF, unused top byte included, and row 2, which no
            // span touched, stays 0.
            EXPECT_EQ(pixel_at(surface, x, y), y == 2 ? 0u : 0x00FFFFFFu) << x << ", " << y;
        }
    }
    SDL_FreeSurface(surface);
}

// The picture scaled onto a surface by the rule: on a 26 x 20 surface, with sides up to 7,
// a 6 x 6 picture at x3 sits at (4, 1). A whole write makes the surface black around the
// blocks; a write of some rows touches their blocks alone. Every format gets the same colours.
TEST(SdlSurface, ScaledRowsBecomeBlocksInTheCentredSquare) {
    constexpr int side = 6, surface_width = 26, surface_height = 20;
    // The 6 x 6 picture at scale 3 fills an 18-pixel square, leaving 8 spare columns and 2 spare
    // rows, split evenly to give left 4 and top 1.
    const Q_picture_placement placement = Q_place_picture(surface_width, surface_height, 7);
    ASSERT_EQ(placement.scale, 3);
    ASSERT_EQ(placement.side, side);  // floor(20 / 3)
    ASSERT_EQ(placement.left, 4);
    ASSERT_EQ(placement.top, 1);
    std::vector<std::uint16_t> client(side * side);
    for (std::size_t i = 0; i < client.size(); ++i)
        client[i] = static_cast<std::uint16_t>(i * 3547u + 11u);
    for (const Uint32 format : {SDL_PIXELFORMAT_XRGB8888, SDL_PIXELFORMAT_RGB565}) {
        SCOPED_TRACE(SDL_GetPixelFormatName(format));
        SDL_Surface *surface =
            SDL_CreateRGBSurfaceWithFormat(0, surface_width, surface_height, 0, format);
        ASSERT_NE(surface, nullptr) << SDL_GetError();
        const SDL_PixelFormat *f = surface->format;
        // Alpha is left out of the compare; neither format tested here has any.
        const Uint32 used = f->Rmask | f->Gmask | f->Bmask;
        // The surface is filled with a colour the code under test never writes, so pixels it
        // leaves alone can be told from ones it sets.
        const Uint32 stale = SDL_MapRGB(f, 0x40, 0x80, 0xC0);
        SDL_FillRect(surface, nullptr, stale);
        const auto colour_at = [&](int x, int y) -> Uint32 {
            const unsigned pixel = client[y * side + x];
            return SDL_MapRGB(f, widened((pixel >> 10) & 31), widened((pixel >> 5) & 31),
                              widened(pixel & 31));
        };
        SDL_Rect written{};
        // A whole write (rows 0 to 6, flag true) reports the full surface as written, border
        // included.
        ASSERT_TRUE(Q_sdl_write_scaled_rows(surface, client.data(), side, side, 0, side, placement,
                                            true, &written));
        EXPECT_EQ(written.w, surface_width);
        EXPECT_EQ(written.h, surface_height);
        for (int y = 0; y < surface_height; ++y) {
            for (int x = 0; x < surface_width; ++x) {
                // Maps a surface pixel back to its picture pixel; the result is used only inside
                // the square, where x - 4 and y - 1 are not negative. For example, (10, 7) maps to
                // (2, 2).
                const int px = (x - 4) / 3, py = (y - 1) / 3;
                // The square covers columns 4 to 21 (4 + 18) and rows 1 to 18 (1 + 18).
                const bool inside = x >= 4 && x < 22 && y >= 1 && y < 19;
                ASSERT_EQ(pixel_at(surface, x, y) & used,
                          inside ? colour_at(px, py) : SDL_MapRGB(f, 0, 0, 0))
                    << x << ", " << y;
            }
        }
        // Rows 2 and 3 alone, after the surface went stale: only their blocks are written.
        SDL_FillRect(surface, nullptr, stale);
        // Rows 2 and 3 alone, flag false: their blocks start at y = 1 + 2 * 3 = 7 and are 2 * 3 =
        // 6 rows tall, with x 4 and width 18, and nothing else is touched.
        ASSERT_TRUE(Q_sdl_write_scaled_rows(surface, client.data(), side, side, 2, 4, placement,
                                            false, &written));
        EXPECT_EQ(written.x, 4);
        EXPECT_EQ(written.y, 7);
        EXPECT_EQ(written.w, 18);
        EXPECT_EQ(written.h, 6);
        for (int y = 0; y < surface_height; ++y) {
            for (int x = 0; x < surface_width; ++x) {
                const bool inside = x >= 4 && x < 22 && y >= 7 && y < 13;
                // Outside those blocks, the stale fill must remain.
                ASSERT_EQ(pixel_at(surface, x, y) & used,
                          inside ? colour_at((x - 4) / 3, (y - 1) / 3) : stale & used)
                    << x << ", " << y;
            }
        }
        // A span of no rows writes nothing.
        EXPECT_FALSE(Q_sdl_write_scaled_rows(surface, client.data(), side, side, 4, 4, placement,
                                             false, &written));
        SDL_FreeSurface(surface);
    }
}

}  // namespace
