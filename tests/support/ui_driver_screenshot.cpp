/*
 * Reads the pixels that windows have drawn, to find text, compare border colours or save pictures.
 * The three public functions first pump messages and force a repaint, so that they see the current
 * state and not a stale one. Screenshot then passes the window through Capture and SavePng,
 * whereas the other two read single pixels from a device context.
 */
#include <windows.h>

#include <ole2.h>
#include <wincodec.h>

#include <cstdlib>

#include "platform/base/path.h"
#include "platform/base/scope_exit.h"
#include "platform/base/text.h"
#include "platform/com/error.h"
#include "platform/com/ptr.h"
#include "platform/ui/gdi.h"
#include "tests/support/ui_driver.h"
#include "tests/support/ui_driver_internal.h"

namespace driver {
namespace {

ui::Bitmap Capture(const ui::Window& window) {
    const int width = ui::Width(window.ScreenRect());
    const int height = ui::Height(window.ScreenRect());
    const HDC source = GetWindowDC(window.Handle());
    const base::ScopeExit release([&] { ReleaseDC(window.Handle(), source); });
    // Made from the window's context: a new memory context holds a monochrome bitmap, and one
    // compatible with that would lose the colours.
    ui::Bitmap bitmap(CreateCompatibleBitmap(source, width, height));
    const ui::MemoryDc target(CreateCompatibleDC(source));
    const ui::Selection selection(target.Get(), bitmap.Get());
    com::CheckWin32(BitBlt(target.Get(), 0, 0, width, height, source, 0, 0, SRCCOPY));
    return bitmap;
}

// Needs COM to be initialised on this thread. The frame has to be committed before the encoder,
// which completes the file.
void SavePng(HBITMAP bitmap, const std::wstring& path) {
    com::Ptr<IWICImagingFactory> factory;
    com::Check(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(factory.Put())));
    com::Ptr<IWICBitmap> image;
    // GDI drawing doesn't maintain an alpha channel, so whatever is in those bytes is ignored.
    com::Check(factory->CreateBitmapFromHBITMAP(bitmap, nullptr, WICBitmapIgnoreAlpha, image.Put()));
    com::Ptr<IWICStream> file;
    com::Check(factory->CreateStream(file.Put()));
    com::Check(file->InitializeFromFilename(path.c_str(), GENERIC_WRITE));

    com::Ptr<IWICBitmapEncoder> encoder;
    com::Check(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.Put()));
    com::Check(encoder->Initialize(file.Get(), WICBitmapEncoderNoCache));
    com::Ptr<IWICBitmapFrameEncode> frame;
    com::Check(encoder->CreateNewFrame(frame.Put(), nullptr));
    com::Check(frame->Initialize(nullptr));
    com::Check(frame->WriteSource(image.Get(), nullptr));
    com::Check(frame->Commit());
    com::Check(encoder->Commit());
}

}  // namespace

int FirstInk(HWND window, const RECT& area) {
    constexpr int kDark = 128;  // In each channel: text, and not the grid lines or the header's dividers.
    Pump();
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    const HDC dc = GetDC(window);
    const base::ScopeExit release([&] { ReleaseDC(window, dc); });
    // Goes column by column, so the first hit is the leftmost one, whatever its height. The right
    // and bottom edges of the area are excluded.
    for (LONG x = area.left; x < area.right; ++x) {
        for (LONG y = area.top; y < area.bottom; ++y) {
            const COLORREF colour = GetPixel(dc, x, y);
            // All three channels must be dark: grey (100, 100, 100) counts, pure red (255, 0, 0)
            // doesn't. A pixel that can't be read comes back as CLR_INVALID, whose channels are
            // 255, and is passed over.
            if (GetRValue(colour) < kDark && GetGValue(colour) < kDark && GetBValue(colour) < kDark) return x;
        }
    }
    return -1;
}

// Returns eight colours, from the middle of the top, bottom, left and right edge, first on the
// outermost ring and then one pixel further in. For a control of 100 by 20 these are (50, 0), (50,
// 19), (0, 10), (99, 10), then (50, 1), (50, 18), (1, 10), (98, 10).
std::vector<COLORREF> BorderColours(Target dialog, int id) {
    const HWND control = Find(dialog, id);
    Pump();
    RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    const ui::Window window(control);
    const LONG width = ui::Width(window.ScreenRect()), height = ui::Height(window.ScreenRect());
    // The window's context, unlike that of GetDC, includes the frame, where a border may be drawn.
    const HDC dc = GetWindowDC(control);
    const base::ScopeExit release([&] { ReleaseDC(control, dc); });
    std::vector<COLORREF> colours;
    for (const LONG ring : {0, 1}) {
        for (const POINT point : {POINT{width / 2, ring},
                                  {width / 2, height - 1 - ring},
                                  {ring, height / 2},
                                  {width - 1 - ring, height / 2}}) {
            colours.push_back(GetPixel(dc, point.x, point.y));
        }
    }
    return colours;
}

void Screenshot(Target window, const std::string& name) {
    const wchar_t* const folder = _wgetenv(L"SCREENSHOTS");
    // Pictures are taken on request: with the variable unset or empty, the call returns before it
    // pumps or repaints anything.
    if (!folder || !*folder) return;
    Pump();
    RedrawWindow(GetAncestor(window, GA_ROOT), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    SavePng(Capture(ui::Window(window)).Get(), base::JoinPath(folder, base::Widen(name + ".png", CP_UTF8)));
}

}  // namespace driver
