// bench_scaled_present_win32.cpp -- two ways for the Win32 window to put the picture, scaled by
// a whole number, on the whole screen, timed side by side: GDI stretching the 16-bit back
// buffer itself (StretchDIBits, COLORONCOLOR), and our own widening into a 32-bit bitmap of the
// scaled size (Q_widen_rows_scaled) that GDI then copies 1:1 (BitBlt). Every frame puts the
// whole picture on the screen, as the fractal changes most rows every frame.
// Usage: bench_scaled_present_win32.exe [ROUNDS [SECONDS]] -- prints frames a second for
// each way, round by round, and the medians.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Q_picture_scale.h"
#include "Q_pixel_convert.h"

static LRESULT CALLBACK procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    return DefWindowProcA(hwnd, message, wparam, lparam);
}

static BITMAPINFO bitmap_info(int width, int height, int bits) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = static_cast<WORD>(bits);
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

static void pump(void) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

int main(int argc, char **argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const double seconds = argc > 2 ? std::max(0.05, std::atof(argv[2])) : 2.0;
    const int screen_width = GetSystemMetrics(SM_CXSCREEN);
    const int screen_height = GetSystemMetrics(SM_CYSCREEN);
    const Q_picture_placement place = Q_place_picture(screen_width, screen_height, 1000);
    const int side = place.side, scale = place.scale, scaled = side * scale;

    WNDCLASSA window_class{};
    window_class.lpfnWndProc = procedure;
    window_class.hInstance = GetModuleHandleA(nullptr);
    window_class.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    window_class.lpszClassName = "bench_scaled_present";
    RegisterClassA(&window_class);
    HWND hwnd = CreateWindowExA(0, "bench_scaled_present", "bench", WS_POPUP | WS_VISIBLE, 0, 0,
                                screen_width, screen_height, nullptr, nullptr,
                                window_class.hInstance, nullptr);
    if (hwnd == nullptr) {
        std::fprintf(stderr, "bench_scaled_present_win32: no window (error %lu)\n", GetLastError());
        return 1;
    }
    pump();
    HDC dc = GetDC(hwnd);

    // Two pictures to alternate, so that no frame is the same as the last; side is rounded up
    // to even, as a 16-bit bitmap's rows are.
    const int stride = side + side % 2;
    std::vector<std::uint16_t> pictures[2];
    for (int p = 0; p < 2; ++p) {
        pictures[p].resize(static_cast<std::size_t>(stride) * side);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                pictures[p][static_cast<std::size_t>(y) * stride + x] =
                    static_cast<std::uint16_t>((x * 7 + y * 13 + p * 4099) & 0x7FFF);
    }
    const BITMAPINFO picture_info = bitmap_info(stride, side, 16);

    // The 32-bit bitmap the widening writes into.
    BITMAPINFO wide_info = bitmap_info(scaled, scaled, 32);
    void *wide_bits = nullptr;
    HBITMAP wide = CreateDIBSection(dc, &wide_info, DIB_RGB_COLORS, &wide_bits, nullptr, 0);
    HDC wide_dc = CreateCompatibleDC(dc);
    if (wide == nullptr || wide_dc == nullptr || wide_bits == nullptr) {
        std::fprintf(stderr, "bench_scaled_present_win32: no %d x %d bitmap\n", scaled, scaled);
        return 1;
    }
    SelectObject(wide_dc, wide);
    SetStretchBltMode(dc, COLORONCOLOR);

    auto stretch = [&](int frame) {
        StretchDIBits(dc, place.left, place.top, scaled, scaled, 0, 0, side, side,
                      pictures[frame % 2].data(), &picture_info, DIB_RGB_COLORS, SRCCOPY);
    };
    auto widen = [&](int frame) {
        Q_widen_rows_scaled(pictures[frame % 2].data(), static_cast<std::size_t>(stride), side,
                            side, scale, static_cast<std::uint32_t *>(wide_bits),
                            static_cast<std::ptrdiff_t>(scaled) * 4);
        BitBlt(dc, place.left, place.top, scaled, scaled, wide_dc, 0, 0, SRCCOPY);
    };

    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    auto now = [&] {
        LARGE_INTEGER t;
        QueryPerformanceCounter(&t);
        return static_cast<double>(t.QuadPart) / static_cast<double>(frequency.QuadPart);
    };
    // Frames a second for SECONDS of one way; reading a pixel back at the end waits until the
    // screen has taken every frame.
    auto measure = [&](auto &&present) {
        const double start = now();
        int frames = 0;
        while (now() - start < seconds) {
            present(frames++);
            GdiFlush();
            pump();
        }
        GetPixel(dc, place.left, place.top);
        return frames / (now() - start);
    };

    std::printf("screen %d x %d: picture %d x %d, scale %d; %d rounds of %.2f s; %s\n",
                screen_width, screen_height, side, side, scale, rounds, seconds,
                Q_pixel_convert_target_name());
    std::vector<double> stretched, widened;
    for (int round = 0; round < rounds; ++round) {
        // Each round starts with the other way, so neither always runs first.
        if (round % 2 == 0) {
            stretched.push_back(measure(stretch));
            widened.push_back(measure(widen));
        } else {
            widened.push_back(measure(widen));
            stretched.push_back(measure(stretch));
        }
        std::printf("round %d: StretchDIBits %.1f, widening + BitBlt %.1f frames/s\n", round + 1,
                    stretched.back(), widened.back());
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    };
    std::printf("median: StretchDIBits %.1f, widening + BitBlt %.1f frames/s (ratio %.2f)\n",
                median(stretched), median(widened), median(widened) / median(stretched));
    ReleaseDC(hwnd, dc);
    DestroyWindow(hwnd);
    return 0;
}
