// Every image is an icon resource, under its name and under its numbers.
#include <algorithm>
#include <span>

#include "common/api/quillet.h"
#include "platform/base/file.h"
#include "platform/ui/gdi.h"
#include "sandbox/client/screen.h"

namespace {

// At 144 dpi the large class gives 32 * 144 / 96 = 48 pixels, and the others 24.
int EdgeOfClass(int size_class) {
    return sandbox::Scale(sandbox::UnscaledImageEdge(size_class), sandbox::ScreenDpi(LOGPIXELSX));
}

// A size in range is taken as pixels and not scaled. Zero, a negative size or one from
// kDefaultStateIconSize up gives the list image's edge for this screen.
int EdgeOfSize(int size) {
    return size > 0 && size < kDefaultStateIconSize ? size : EdgeOfClass(kListImage);
}

// A number beyond 16 bits would be read as a pointer to a name, so it finds no image.
const wchar_t* ResourceOf(int id) {
    return IS_INTRESOURCE(id) ? MAKEINTRESOURCEW(id) : nullptr;
}

HICON IconOf(const wchar_t* resource, int edge) {
    return resource ? static_cast<HICON>(LoadImageW(base::ThisModule(), resource, IMAGE_ICON, edge, edge, 0)) : nullptr;
}

// Drawn onto transparent black, which leaves the premultiplied alpha that AlphaBlend and buttons expect.
// A disabled button greys out all that is not plain white, and white with an alpha value is not.
void DropUnusedAlpha(std::span<RGBQUAD> pixels) {
    // GDI may still hold the drawing in its batch, and the pixels are about to be read directly.
    GdiFlush();
    if (std::ranges::any_of(pixels, [](const RGBQUAD& pixel) { return pixel.rgbReserved != MAXBYTE; })) return;
    for (RGBQUAD& pixel : pixels) pixel.rgbReserved = 0;
}

HBITMAP BitmapOf(const wchar_t* resource, int edge) {
    const ui::Icon icon(IconOf(resource, edge));
    if (!icon) return nullptr;

    const BITMAPINFO format{{sizeof(BITMAPINFOHEADER), edge, edge, 1, 32, BI_RGB}};
    void* pixels = nullptr;
    ui::Bitmap bitmap(CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, &pixels, nullptr, 0));
    const ui::MemoryDc dc(CreateCompatibleDC(nullptr));
    // Declared last and so undone first: a bitmap cannot be deleted while a device context has it
    // selected.
    const ui::Selection selection(dc.Get(), bitmap.Get());
    if (!DrawIconEx(dc.Get(), 0, 0, icon.Get(), edge, edge, 0, nullptr, DI_NORMAL)) return nullptr;
    DropUnusedAlpha({static_cast<RGBQUAD*>(pixels), static_cast<size_t>(edge) * edge});
    return bitmap.Detach();
}

}  // namespace

HBITMAP LoadStateImageForDpi(const wchar_t* name, int size_class) {
    return BitmapOf(name, EdgeOfClass(size_class));
}

HICON LoadStateIconForDpi(const wchar_t* name, int size_class) {
    return IconOf(name, EdgeOfClass(size_class));
}

HANDLE LoadStateIconImpl(int id, int as_icon, int size, int, int) {
    if (IsPngStateId(id)) return nullptr;
    // Only TRUE itself asks for an icon; a 2 gives a bitmap. The caller needs to know which, as
    // the one is freed with DestroyIcon and the other with DeleteObject.
    if (as_icon == TRUE) return IconOf(ResourceOf(id), EdgeOfSize(size));
    return BitmapOf(ResourceOf(id), EdgeOfSize(size));
}

HBITMAP LoadStatePngImpl(int id, int size, int, int) {
    return IsPngStateId(id) ? BitmapOf(ResourceOf(id), EdgeOfSize(size)) : nullptr;
}

HICON LoadStatePngIconImpl(int id, int size, int, int) {
    return IsPngStateId(id) ? IconOf(ResourceOf(id), EdgeOfSize(size)) : nullptr;
}
