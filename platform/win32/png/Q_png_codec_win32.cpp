// Q_png_codec_win32.cpp -- PNG files through Windows Imaging Component: its PNG encoder takes
// 24-bit BGR rows, its decoder gives any PNG back as premultiplied 32-bit BGRA.
#include "Q_png_codec.h"

#include <wincodec.h>
#include <windows.h>

#include <cstdio>
#include <limits>

namespace {

// Holds one COM interface and releases it when it goes out of scope.
template <typename Interface>
class com_reference {
  public:
    com_reference() = default;
    com_reference(const com_reference &) = delete;
    com_reference &operator=(const com_reference &) = delete;
    ~com_reference() {
        // Releases only a pointer that a creating call actually filled; a reference that never
        // received an interface is left alone.
        if (pointer_) pointer_->Release();
    }
    Interface *operator->() const { return pointer_; }
    Interface *get() const { return pointer_; }
    // Hands the slot itself to a COM call that writes a new interface into it; each use here is on
    // a freshly made, empty reference.
    Interface **out() { return &pointer_; }

  private:
    Interface *pointer_ = nullptr;
};

// COM on this thread for as long as the scope lasts. A thread that already runs COM in
// another apartment model still serves: the imaging component works in either.
class com_scope {
  public:
    // The result is kept because only a successful start, S_FALSE for a thread already in this
    // model included, must be paired with CoUninitialize.
    com_scope() : result_(CoInitializeEx(nullptr, COINIT_MULTITHREADED)) {}
    com_scope(const com_scope &) = delete;
    com_scope &operator=(const com_scope &) = delete;
    ~com_scope() {
        if (SUCCEEDED(result_)) CoUninitialize();
    }
    // RPC_E_CHANGED_MODE counts as a failure to the destructor, so COM that the thread started
    // elsewhere is never shut down here, yet the scope still reports it usable.
    bool usable() const { return SUCCEEDED(result_) || result_ == RPC_E_CHANGED_MODE; }
    HRESULT result() const { return result_; }

  private:
    HRESULT result_;
};

// Windows' own words for a failure, on one line.
std::string describe(HRESULT result) {
    // Zeroed, and FormatMessageA returns 0 when the system has no text, which leaves said empty so
    // that only the hexadecimal code is returned.
    char text[256] = {};
    const DWORD length =
        FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                       static_cast<DWORD>(result), 0, text, sizeof text, nullptr);
    std::string said(text, length);
    // Trailing line breaks, spaces and a final period are trimmed so the code can follow on the
    // same line, e.g. "text.\r\n" becomes "text (error 0x...)".
    while (!said.empty() &&
           (said.back() == '\n' || said.back() == '\r' || said.back() == ' ' || said.back() == '.'))
        said.pop_back();
    char code[32];
    std::snprintf(code, sizeof code, "error 0x%08lX", static_cast<unsigned long>(result));
    return said.empty() ? std::string(code) : said + " (" + code + ")";
}

// Returns false so that every caller can report and leave with one return fail(...); reason may be
// null.
bool fail(std::string *reason, const std::string &why) {
    if (reason) *reason = why;
    return false;
}

// The path as Windows' wide-character calls take it: command-line text is in the ANSI code
// page.
bool widen_path(const char *path, std::wstring *wide) {
    // The first call, with no buffer and length -1, counts the terminating null too: "a.png" gives
    // 6, and the resize below trims the string back to 5.
    const int length = MultiByteToWideChar(CP_ACP, 0, path, -1, nullptr, 0);
    // Zero means the bytes could not be converted in the ANSI code page.
    if (length <= 0) return false;
    wide->assign(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, path, -1, wide->data(), length);
    wide->resize(static_cast<std::size_t>(length) - 1);
    return true;
}

bool create_factory(com_reference<IWICImagingFactory> *factory, std::string *reason) {
    const HRESULT result =
        CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                         IID_IWICImagingFactory, reinterpret_cast<void **>(factory->out()));
    if (FAILED(result))
        return fail(reason, "Windows' imaging component is not available: " + describe(result));
    return true;
}

}  // namespace

bool Q_write_rgb_png(const char *path, const std::uint8_t *rgb, int width, int height,
                     std::string *reason) {
    // width * 3 * height is computed in 64 bits: 40000 x 40000 gives 4,800,000,000 bytes, which is
    // above the largest UINT that WritePixels takes, so it is refused here.
    if (rgb == nullptr || width <= 0 || height <= 0) return fail(reason, "empty picture");
    const std::uint64_t stride = static_cast<std::uint64_t>(width) * 3;
    const std::uint64_t size = stride * static_cast<std::uint64_t>(height);
    if (size > std::numeric_limits<UINT>::max()) return fail(reason, "picture too large");
    std::wstring wide_path;
    if (!widen_path(path, &wide_path)) return fail(reason, "the name is not valid text");

    // The encoder takes blue, green, red.
    std::vector<BYTE> bgr(static_cast<std::size_t>(size));
    // Rows have no padding, because the stride is exactly width * 3, the same stride passed to
    // WritePixels, so the whole buffer is swapped as one run of triples.
    for (std::size_t i = 0; i < bgr.size(); i += 3) {
        bgr[i + 0] = rgb[i + 2];
        bgr[i + 1] = rgb[i + 1];
        bgr[i + 2] = rgb[i + 0];
    }

    // COM is started only after the arguments and pixels are ready, so bad input fails without
    // touching COM.
    com_scope com;
    if (!com.usable()) return fail(reason, "COM could not start: " + describe(com.result()));
    com_reference<IWICImagingFactory> factory;
    if (!create_factory(&factory, reason)) return false;

    com_reference<IWICStream> stream;
    com_reference<IWICBitmapEncoder> encoder;
    com_reference<IWICBitmapFrameEncode> frame;
    com_reference<IPropertyBag2> frame_options;
    WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
    // Each step runs only if every earlier one succeeded, and the first failing HRESULT is the one
    // reported.
    HRESULT result = factory->CreateStream(stream.out());
    if (SUCCEEDED(result))
        result = stream->InitializeFromFilename(wide_path.c_str(), GENERIC_WRITE);
    if (FAILED(result)) return fail(reason, describe(result));
    result = factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.out());
    if (SUCCEEDED(result)) result = encoder->Initialize(stream.get(), WICBitmapEncoderNoCache);
    // The property bag made with the frame must be given to its Initialize, even though no option
    // in it is set.
    if (SUCCEEDED(result)) result = encoder->CreateNewFrame(frame.out(), frame_options.out());
    if (SUCCEEDED(result)) result = frame->Initialize(frame_options.get());
    if (SUCCEEDED(result))
        result = frame->SetSize(static_cast<UINT>(width), static_cast<UINT>(height));
    // SetPixelFormat may rewrite format with the format the encoder will actually write, which the
    // check below reads.
    if (SUCCEEDED(result)) result = frame->SetPixelFormat(&format);
    if (FAILED(result)) return fail(reason, describe(result));
    // The encoder names the format it will write; anything but the one given would need a
    // conversion that could change a colour.
    if (!IsEqualGUID(format, GUID_WICPixelFormat24bppBGR))
        return fail(reason, "the PNG encoder does not take 24-bit pixels");
    result = frame->WritePixels(static_cast<UINT>(height), static_cast<UINT>(stride),
                                static_cast<UINT>(size), bgr.data());
    // Commits run inner to outer (frame, encoder, stream), each one flushing its data into the
    // next.
    if (SUCCEEDED(result)) result = frame->Commit();
    if (SUCCEEDED(result)) result = encoder->Commit();
    if (SUCCEEDED(result)) result = stream->Commit(STGC_DEFAULT);
    if (FAILED(result)) return fail(reason, describe(result));
    return true;
}

bool Q_read_rgb_png(const char *path, std::vector<std::uint8_t> *rgb, int *width, int *height,
                    std::string *reason) {
    std::wstring wide_path;
    if (!widen_path(path, &wide_path)) return fail(reason, "the name is not valid text");
    com_scope com;
    if (!com.usable()) return fail(reason, "COM could not start: " + describe(com.result()));
    com_reference<IWICImagingFactory> factory;
    if (!create_factory(&factory, reason)) return false;

    com_reference<IWICBitmapDecoder> decoder;
    HRESULT result = factory->CreateDecoderFromFilename(
        wide_path.c_str(), nullptr, GENERIC_READ, WICDecodeMetadataCacheOnDemand, decoder.out());
    // No installed decoder recognised the file's contents.
    if (result == WINCODEC_ERR_COMPONENTNOTFOUND) return fail(reason, "not a PNG file");
    if (FAILED(result)) return fail(reason, describe(result));
    GUID container{};
    result = decoder->GetContainerFormat(&container);
    // A file that some other decoder reads is still refused unless its container is PNG.
    if (FAILED(result) || !IsEqualGUID(container, GUID_ContainerFormatPng))
        return fail(reason, "not a PNG file");

    com_reference<IWICBitmapFrameDecode> frame;
    com_reference<IWICFormatConverter> converter;
    UINT frame_width = 0, frame_height = 0;
    // Only the first frame is read.
    result = decoder->GetFrame(0, frame.out());
    if (SUCCEEDED(result)) result = frame->GetSize(&frame_width, &frame_height);
    if (FAILED(result)) return fail(reason, describe(result));
    // The stride is 4 bytes per BGRA pixel; the checks below keep the byte count within a UINT for
    // CopyPixels and each side within an int for the outputs.
    const std::uint64_t stride = static_cast<std::uint64_t>(frame_width) * 4;
    const std::uint64_t size = stride * frame_height;
    if (frame_width == 0 || frame_height == 0 || size > std::numeric_limits<UINT>::max() ||
        frame_width > static_cast<UINT>(std::numeric_limits<int>::max()) ||
        frame_height > static_cast<UINT>(std::numeric_limits<int>::max()))
        return fail(reason, "picture of an unusable size");
    // Premultiplied alpha is the colour composited onto black.
    result = factory->CreateFormatConverter(converter.out());
    // Converting to premultiplied BGRA scales each colour by its alpha: red 200 at alpha 128
    // becomes about 100, which is the same as compositing onto black.
    if (SUCCEEDED(result))
        result = converter->Initialize(frame.get(), GUID_WICPixelFormat32bppPBGRA,
                                       WICBitmapDitherTypeNone, nullptr, 0.0,
                                       WICBitmapPaletteTypeCustom);
    std::vector<BYTE> bgra(static_cast<std::size_t>(size));
    // A null rectangle copies the whole frame.
    if (SUCCEEDED(result))
        result = converter->CopyPixels(nullptr, static_cast<UINT>(stride), static_cast<UINT>(size),
                                       bgra.data());
    if (FAILED(result)) return fail(reason, describe(result));

    // The outputs are written only here, so any earlier failure leaves *rgb, *width and *height as
    // they were.
    rgb->resize(static_cast<std::size_t>(frame_width) * frame_height * 3);
    // The alpha byte is dropped and blue and red swap places.
    for (std::size_t pixel = 0; pixel < static_cast<std::size_t>(frame_width) * frame_height;
         ++pixel) {
        (*rgb)[pixel * 3 + 0] = bgra[pixel * 4 + 2];
        (*rgb)[pixel * 3 + 1] = bgra[pixel * 4 + 1];
        (*rgb)[pixel * 3 + 2] = bgra[pixel * 4 + 0];
    }
    *width = static_cast<int>(frame_width);
    *height = static_cast<int>(frame_height);
    return true;
}
