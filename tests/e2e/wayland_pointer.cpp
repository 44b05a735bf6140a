// wayland_pointer.cpp -- a mouse for a Wayland compositor that has none (sway headless): a
// virtual pointer (wlroots' virtual-pointer protocol, version 1), moved and clicked as lines
// on stdin say, until stdin ends.
//
//   wayland_pointer
//       move X Y W H  puts the pointer at X,Y of an output W x H in the desktop's units
//       press         the left button down
//       release       and up again
//   Prints "ready" once the compositor has the pointer, and "done" after each line is sent.
//
// Exit 1 where the compositor offers no virtual pointer, 2 for arguments or lines it cannot use.
#include <wayland-client.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The protocol's two interfaces as its XML defines them (the requests this program sends,
// and those before them, so that each has its number).
const wl_interface *no_types[8] = {};
extern const wl_interface virtual_pointer_interface;
const wl_interface *create_types[] = {&wl_seat_interface, &virtual_pointer_interface};
const wl_message manager_requests[] = {
    {"create_virtual_pointer", "?on", create_types},
    {"destroy", "", no_types},
};
const wl_interface manager_interface = {
    "zwlr_virtual_pointer_manager_v1", 1, 2, manager_requests, 0, nullptr};
const wl_message pointer_requests[] = {
    {"motion", "uff", no_types},   {"motion_absolute", "uuuuu", no_types},
    {"button", "uuu", no_types},   {"axis", "uuf", no_types},
    {"frame", "", no_types},       {"axis_source", "u", no_types},
    {"axis_stop", "uu", no_types}, {"axis_discrete", "uufi", no_types},
    {"destroy", "", no_types},
};
const wl_interface virtual_pointer_interface = {"zwlr_virtual_pointer_v1", 1, 9,
                                                pointer_requests,          0, nullptr};
enum { motion_absolute = 1, button = 2, frame = 4, destroy = 8 };
constexpr std::uint32_t left_button = 0x110;  // BTN_LEFT

wl_seat *seat = nullptr;
wl_proxy *manager = nullptr;

void global(void *, wl_registry *registry, std::uint32_t name, const char *interface,
            std::uint32_t) {
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !seat) {
        seat = static_cast<wl_seat *>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (std::strcmp(interface, manager_interface.name) == 0) {
        manager = static_cast<wl_proxy *>(wl_registry_bind(registry, name, &manager_interface, 1));
    }
}
void global_remove(void *, wl_registry *, std::uint32_t) {}
const wl_registry_listener registry_listener = {global, global_remove};

[[noreturn]] void give_up(const char *why, int code) {
    std::fprintf(stderr, "wayland_pointer: %s\n", why);
    std::exit(code);
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 1) give_up("usage: wayland_pointer, with lines on stdin", 2);
    static_cast<void>(argv);
    wl_display *display = wl_display_connect(nullptr);
    if (!display) give_up("no Wayland display", 1);
    wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, nullptr);
    wl_display_roundtrip(display);
    if (!seat || !manager) give_up("the compositor offers no virtual pointer", 1);
    auto *pointer =
        wl_proxy_marshal_constructor(manager, 0, &virtual_pointer_interface, seat, nullptr);
    wl_display_roundtrip(display);
    std::puts("ready");
    std::fflush(stdout);

    std::uint32_t time = 0;
    char line[128];
    while (std::fgets(line, sizeof line, stdin)) {
        unsigned x = 0, y = 0, width = 0, height = 0;
        time += 10;
        if (std::sscanf(line, "move %u %u %u %u", &x, &y, &width, &height) == 4) {
            if (x >= width || y >= height) give_up("a position off the output", 2);
            wl_proxy_marshal(pointer, motion_absolute, time, x, y, width, height);
        } else if (std::strncmp(line, "press", 5) == 0 || std::strncmp(line, "release", 7) == 0) {
            wl_proxy_marshal(pointer, button, time, left_button, line[0] == 'p' ? 1u : 0u);
        } else {
            give_up("a line that is not move X Y W H, press or release", 2);
        }
        wl_proxy_marshal(pointer, frame);
        if (wl_display_roundtrip(display) < 0) give_up("the compositor went away", 1);
        std::puts("done");
        std::fflush(stdout);
    }
    wl_proxy_marshal(pointer, destroy);
    wl_proxy_destroy(pointer);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
