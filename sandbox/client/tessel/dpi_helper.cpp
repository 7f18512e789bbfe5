/*
 * Measures the screen and turns sizes meant for 96 dpi into pixels. The first call of get
 * measures, as does the first one after deleteInstance; the other methods use the stored numbers.
 */
#include <mutex>
#include <utility>

#include "common/api/tessel.h"
#include "sandbox/client/screen.h"

namespace {

constexpr int kPointsPerInch = 72;
constexpr int kToolbarButtonEdge = 24;
constexpr int kExplorerButtonEdge = 16;

std::mutex lock;
bool is_measured = false;

}  // namespace

CDPIHelper& CDPIHelper::get() {
    static CDPIHelper instance;
    const std::lock_guard guard(lock);
    if (!std::exchange(is_measured, true)) instance.Measure();
    return instance;
}

void CDPIHelper::deleteInstance() {
    const std::lock_guard guard(lock);
    // The object itself stays, so references from get remain valid.
    is_measured = false;
}

void CDPIHelper::Measure() {
    // Set first, because scaleX below reads dpi_x_.
    system_dpi_ = dpi_x_ = sandbox::ScreenDpi(LOGPIXELSX);
    dpi_y_ = sandbox::ScreenDpi(LOGPIXELSY);
    toolbar_button_size_ = scaleX(kToolbarButtonEdge);
    explorer_button_size_ = scaleX(kExplorerButtonEdge);
}

int CDPIHelper::scaleX(int pixels) const {
    return sandbox::Scale(pixels, dpi_x_);
}

SIZE CDPIHelper::getDesiredBitmapImageSize(int image_use, int size) const {
    const int edge = scaleX(size > 0 ? size : sandbox::UnscaledImageEdge(image_use));
    return {edge, edge};
}

int CDPIHelper::getDesiredBitmapImageSz(int image_use) const {
    return getDesiredBitmapImageSize(image_use).cx;
}

int CDPIHelper::getORVXLogFontHeight(int points) const {
    // A negative height means the character height without internal leading. 10 points at 96 dpi
    // give -13.
    return -MulDiv(points, dpi_y_, kPointsPerInch);
}
