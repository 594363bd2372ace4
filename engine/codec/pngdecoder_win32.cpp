// SPDX-License-Identifier: MIT
// DecodePng on Windows: the system's Windows Imaging Component (WIC) decodes the file's samples,
// which the same colour rule as libpng's turns into the picture's pixels.
//
// The file is first checked whole by ReadPngStructure (so a damaged file is refused with the same
// reason as on Linux before any pixel is stored), then handed to WIC's PNG decoder without its
// colour-space chunks (gAMA, sRGB, iCCP, cHRM), so that the samples come back as stored whatever a
// version of Windows does with them. Each pixel format WIC hands over is read back as the file's
// samples (palette indexes looked up in the file's own palette); an unexpected one is converted by
// WIC to 8 or 16 bits a channel first.
//
// WIC is a COM component: ole32.dll is loaded from the system folder on the first PNG file, COM
// started for the calling thread (multithreaded, kept until the thread ends) and the thread's WIC
// factory made once, so that programs that never read a PNG file neither import nor load them.
#include "engine/codec/pngdecoder.h"

#include <windows.h>

#include <initguid.h>

#include <wincodec.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "engine/codec/pngcolours.h"
#include "engine/codec/pngstructure.h"

namespace velmora {
namespace {

constexpr const char* kUnreadable = "fichier PNG illisible par le composant d'images de Windows";

[[noreturn]] void FailWith(HRESULT result)
{
    if (result == E_OUTOFMEMORY)
        throw std::bad_alloc();
    throw EPngFormatError(kUnreadable);
}

void Check(HRESULT result)
{
    if (FAILED(result))
        FailWith(result);
}

// Holds one reference to a COM object.
template <typename T>
class ComRef {
public:
    ComRef() = default;
    ~ComRef()
    {
        if (object_ != nullptr)
            object_->Release();
    }
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;

    T* operator->() const noexcept { return object_; }
    T* Get() const noexcept { return object_; }
    T** Out() noexcept { return &object_; }

private:
    T* object_ = nullptr;
};

using CoInitializeExFunction = HRESULT(WINAPI*)(void*, DWORD);
using CoCreateInstanceFunction = HRESULT(WINAPI*)(REFCLSID, IUnknown*, DWORD, REFIID, void**);

struct Com {
    CoInitializeExFunction initialize = nullptr;
    CoCreateInstanceFunction create = nullptr;
};

// ole32.dll from the system folder, loaded once and kept.
const Com& LoadCom()
{
    static const Com com = [] {
        Com loaded;
        if (HMODULE ole32 = LoadLibraryExW(L"ole32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) {
            loaded.initialize = reinterpret_cast<CoInitializeExFunction>(
                reinterpret_cast<void*>(GetProcAddress(ole32, "CoInitializeEx")));
            loaded.create = reinterpret_cast<CoCreateInstanceFunction>(
                reinterpret_cast<void*>(GetProcAddress(ole32, "CoCreateInstance")));
        }
        return loaded;
    }();
    return com;
}

[[noreturn]] void FailUnavailable()
{
    throw EPngFormatError(
        "lecture des fichiers PNG impossible : composant d'images de Windows (WIC) absent");
}

// This thread's WIC factory, made on first use with COM started for the thread first; kept until
// the program ends (releasing it at the thread's end could come after COM itself is gone).
IWICImagingFactory* Factory()
{
    thread_local IWICImagingFactory* factory = nullptr;
    if (factory != nullptr)
        return factory;
    const Com& com = LoadCom();
    if (com.initialize == nullptr || com.create == nullptr)
        FailUnavailable();
    const HRESULT started = com.initialize(nullptr, COINIT_MULTITHREADED);
    if (FAILED(started) && started != RPC_E_CHANGED_MODE)
        FailWith(started);
    const HRESULT created =
        com.create(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                   reinterpret_cast<void**>(&factory));
    if (created == E_OUTOFMEMORY)
        throw std::bad_alloc();
    if (FAILED(created)) {
        factory = nullptr;
        FailUnavailable();
    }
    return factory;
}

// How the samples of a WIC pixel format lie in a row.
struct Layout {
    enum class Kind { kIndex, kGrey, kColour };
    Kind kind = Kind::kGrey;
    int bits = 8;             // a sample
    int channels = 1;         // samples a pixel
    bool blue_first = false;  // colour samples stored blue, green, red
    bool alpha = false;       // a last sample of alpha
};

bool LayoutOf(const WICPixelFormatGUID& format, Layout& layout)
{
    using K = Layout::Kind;
    struct Known {
        const GUID* format;
        Layout layout;
    };
    static const Known kKnown[] = {
        {&GUID_WICPixelFormat1bppIndexed, {K::kIndex, 1, 1, false, false}},
        {&GUID_WICPixelFormat2bppIndexed, {K::kIndex, 2, 1, false, false}},
        {&GUID_WICPixelFormat4bppIndexed, {K::kIndex, 4, 1, false, false}},
        {&GUID_WICPixelFormat8bppIndexed, {K::kIndex, 8, 1, false, false}},
        {&GUID_WICPixelFormatBlackWhite, {K::kGrey, 1, 1, false, false}},
        {&GUID_WICPixelFormat2bppGray, {K::kGrey, 2, 1, false, false}},
        {&GUID_WICPixelFormat4bppGray, {K::kGrey, 4, 1, false, false}},
        {&GUID_WICPixelFormat8bppGray, {K::kGrey, 8, 1, false, false}},
        {&GUID_WICPixelFormat16bppGray, {K::kGrey, 16, 1, false, false}},
        {&GUID_WICPixelFormat24bppBGR, {K::kColour, 8, 3, true, false}},
        {&GUID_WICPixelFormat24bppRGB, {K::kColour, 8, 3, false, false}},
        {&GUID_WICPixelFormat32bppBGRA, {K::kColour, 8, 4, true, true}},
        {&GUID_WICPixelFormat32bppRGBA, {K::kColour, 8, 4, false, true}},
        {&GUID_WICPixelFormat48bppRGB, {K::kColour, 16, 3, false, false}},
        {&GUID_WICPixelFormat48bppBGR, {K::kColour, 16, 3, true, false}},
        {&GUID_WICPixelFormat64bppRGBA, {K::kColour, 16, 4, false, true}},
        {&GUID_WICPixelFormat64bppBGRA, {K::kColour, 16, 4, true, true}},
    };
    for (const Known& known : kKnown) {
        if (IsEqualGUID(format, *known.format)) {
            layout = known.layout;
            return true;
        }
    }
    return false;
}

// Sample `channel` of pixel x in a row of the layout (16-bit samples in the machine's order).
std::uint32_t SampleAt(const std::uint8_t* row, const Layout& layout, std::uint32_t x,
                       int channel) noexcept
{
    const std::size_t index = std::size_t{x} * static_cast<std::size_t>(layout.channels) +
                              static_cast<std::size_t>(channel);
    switch (layout.bits) {
    case 16: {
        std::uint16_t value;
        std::memcpy(&value, row + index * 2, 2);
        return value;
    }
    case 8: return row[index];
    default: {
        const std::size_t bit = index * static_cast<std::size_t>(layout.bits);
        const int shift = 8 - layout.bits - static_cast<int>(bit % 8);
        return (row[bit / 8] >> shift) & ((1U << layout.bits) - 1);
    }
    }
}

// Turns rows of WIC samples into pixels, as the PNG file's samples would be.
class PixelReader {
public:
    PixelReader(const PngStructure& structure, const Layout& layout)
        : structure_(structure), layout_(layout), rule_(structure)
    {
        const PngHeader& header = structure.header;
        file_max_ = header.bit_depth == 16 ? 65535 : 255;
        file_raw_max_ = (1U << header.bit_depth) - 1;
        layout_max_ = (1U << layout.bits) - 1;
    }

    void Row(const std::uint8_t* samples, std::uint8_t* pixels) const noexcept
    {
        for (std::uint32_t x = 0; x < structure_.header.width; ++x) {
            const std::array<std::uint32_t, 4> rgba = Pixel(samples, x);
            pixels[3 * x] = rule_.Channel(rgba[2], rgba[3]);
            pixels[3 * x + 1] = rule_.Channel(rgba[1], rgba[3]);
            pixels[3 * x + 2] = rule_.Channel(rgba[0], rgba[3]);
        }
    }

private:
    // Red, green, blue and alpha at the file's depth (widened to 8 bits below 8).
    std::array<std::uint32_t, 4> Pixel(const std::uint8_t* samples, std::uint32_t x) const noexcept
    {
        const PngHeader& header = structure_.header;
        const auto type = static_cast<int>(header.colour_type);
        if (header.colour_type == PngColourType::kPalette)
            return PaletteColour(samples, x);
        // Samples at the file's own depth, whatever depth WIC chose.
        std::array<std::uint32_t, 4> raw{};
        const bool colour_samples = layout_.kind == Layout::Kind::kColour;
        for (int c = 0; c < 3; ++c) {
            const int source = !colour_samples ? 0 : layout_.blue_first ? 2 - c : c;
            raw[static_cast<std::size_t>(c)] = Rescale(SampleAt(samples, layout_, x, source));
        }
        if ((type & 2) == 0)
            raw[1] = raw[2] = raw[0];
        std::array<std::uint32_t, 4> rgba{};
        const std::uint32_t widen = header.bit_depth >= 8 ? 1 : 255 / file_raw_max_;
        for (std::size_t c = 0; c < 3; ++c)
            rgba[c] = raw[c] * widen;
        if ((type & 4) != 0 && layout_.alpha) {
            rgba[3] = Rescale(SampleAt(samples, layout_, x, layout_.channels - 1));
        } else {
            rgba[3] = Keyed(raw) ? 0 : file_max_;
        }
        return rgba;
    }

    // A palette picture's colour: looked up in the file's palette (an index past its end is black),
    // or as WIC gives it when it gives colours rather than indexes.
    std::array<std::uint32_t, 4> PaletteColour(const std::uint8_t* samples,
                                               std::uint32_t x) const noexcept
    {
        if (layout_.kind != Layout::Kind::kIndex) {
            std::array<std::uint32_t, 4> rgba{};
            for (int c = 0; c < 4; ++c) {
                const int source = c < 3 && layout_.blue_first ? 2 - c : c;
                const std::uint32_t value =
                    c < 3 || layout_.alpha ? SampleAt(samples, layout_, x, source) : layout_max_;
                rgba[static_cast<std::size_t>(c)] = layout_.bits == 16 ? (value * 255 + 32895) >> 16
                                                                       : value;
            }
            return rgba;
        }
        const std::uint32_t index = SampleAt(samples, layout_, x, 0);
        const std::vector<std::uint8_t>& alpha = structure_.transparency;
        const std::uint32_t opacity = index < alpha.size() ? alpha[index] : 255U;
        if (index >= structure_.palette.size())
            return {0, 0, 0, opacity};
        const auto& colour = structure_.palette[index];
        return {colour[0], colour[1], colour[2], opacity};
    }

    // A sample of the layout's depth at the file's depth.
    std::uint32_t Rescale(std::uint32_t value) const noexcept
    {
        if (layout_max_ == file_raw_max_ || layout_.kind == Layout::Kind::kIndex)
            return value;
        return (value * file_raw_max_ + layout_max_ / 2) / layout_max_;
    }

    // True when tRNS names the pixel's grey or colour as transparent.
    bool Keyed(const std::array<std::uint32_t, 4>& raw) const noexcept
    {
        const std::vector<std::uint8_t>& key = structure_.transparency;
        const bool colour = (static_cast<int>(structure_.header.colour_type) & 2) != 0;
        if (key.size() < (colour ? 6U : 2U))
            return false;
        for (std::size_t c = 0; c < (colour ? 3U : 1U); ++c)
            if (raw[c] != (std::uint32_t{key[2 * c]} << 8 | key[2 * c + 1]))
                return false;
        return true;
    }

    const PngStructure& structure_;
    Layout layout_;
    PngColourRule rule_;
    std::uint32_t file_max_ = 255;
    std::uint32_t file_raw_max_ = 255;
    std::uint32_t layout_max_ = 255;
};

// The frame's samples in a layout the reader knows, converted by WIC when needed.
IWICBitmapSource* KnownSource(IWICImagingFactory* factory, IWICBitmapFrameDecode* frame,
                              const PngHeader& header, ComRef<IWICFormatConverter>& converter,
                              Layout& layout)
{
    WICPixelFormatGUID format;
    Check(frame->GetPixelFormat(&format));
    if (LayoutOf(format, layout))
        return frame;
    const WICPixelFormatGUID wanted =
        header.bit_depth == 16 ? GUID_WICPixelFormat64bppRGBA : GUID_WICPixelFormat32bppRGBA;
    Check(factory->CreateFormatConverter(converter.Out()));
    Check(converter->Initialize(frame, wanted, WICBitmapDitherTypeNone, nullptr, 0,
                                WICBitmapPaletteTypeCustom));
    LayoutOf(wanted, layout);
    return converter.Get();
}

}  // namespace

Bitmap DecodePng(std::span<const std::uint8_t> bytes)
{
    const PngStructure structure = ReadPngStructure(bytes);
    const PngHeader& header = structure.header;
    const std::vector<std::uint8_t> file = WithoutColourSpace(bytes);

    IWICImagingFactory* factory = Factory();
    ComRef<IWICStream> stream;
    Check(factory->CreateStream(stream.Out()));
    Check(stream->InitializeFromMemory(const_cast<BYTE*>(file.data()),
                                       static_cast<DWORD>(file.size())));
    ComRef<IWICBitmapDecoder> decoder;
    // WIC's PNG decoder by its own name, which spares a search through every installed codec;
    // through the factory should that name be missing.
    if (FAILED(LoadCom().create(CLSID_WICPngDecoder, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IWICBitmapDecoder, reinterpret_cast<void**>(decoder.Out()))))
        Check(factory->CreateDecoder(GUID_ContainerFormatPng, nullptr, decoder.Out()));
    Check(decoder->Initialize(stream.Get(), WICDecodeMetadataCacheOnDemand));
    ComRef<IWICBitmapFrameDecode> frame;
    Check(decoder->GetFrame(0, frame.Out()));
    UINT width = 0;
    UINT height = 0;
    Check(frame->GetSize(&width, &height));
    if (width != header.width || height != header.height)
        throw EPngFormatError(kUnreadable);
    ComRef<IWICFormatConverter> converter;
    Layout layout;
    IWICBitmapSource* source = KnownSource(factory, frame.Get(), header, converter, layout);

    Bitmap bitmap(static_cast<int>(width), static_cast<int>(height));
    const PixelReader reader(structure, layout);
    const std::size_t stride =
        (std::size_t{width} * static_cast<std::size_t>(layout.bits * layout.channels) + 31) / 32 * 4;
    // Rows are copied a strip of about a megabyte at a time.
    const UINT strip = static_cast<UINT>(std::max<std::size_t>(1, (std::size_t{1} << 20) / stride));
    std::vector<std::uint8_t> samples(stride * std::min(strip, height));
    for (UINT top = 0; top < height; top += strip) {
        const UINT rows = std::min(strip, height - top);
        const WICRect rect{0, static_cast<INT>(top), static_cast<INT>(width), static_cast<INT>(rows)};
        Check(source->CopyPixels(&rect, static_cast<UINT>(stride),
                                 static_cast<UINT>(stride * rows), samples.data()));
        for (UINT y = 0; y < rows; ++y)
            reader.Row(samples.data() + stride * y, bitmap.Row(static_cast<int>(top + y)));
    }
    return bitmap;
}

}  // namespace velmora
