/*
 * Finds the DPI a window is shown at and converts pixel sizes between 96 DPI and that DPI. It uses
 * the per-window value when user32 exports it and falls back to the screen's device context.
 * MulDiv does the conversion, rounding to the nearest pixel.
 */
#include "ui/framework/win32/dpi.h"

namespace ui::framework::win32 {
namespace {

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);

// Looked up, not imported: the 32-bit package runs on systems without it.
GetDpiForWindowFunction GetDpiForWindowOfSystem() {
    // The function is resolved once per process by the static's initializer. It is null when
    // user32 lacks the export, which DpiOf checks before calling it.
    static const auto function = reinterpret_cast<GetDpiForWindowFunction>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    return function;
}

int ScreenDpi() {
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dpi;
}

}  // namespace

int DpiOf(HWND window) {
    if (const auto forWindow = GetDpiForWindowOfSystem(); forWindow && window) {
        if (const UINT dpi = forWindow(window); dpi != 0) return static_cast<int>(dpi);
    }
    const int dpi = ScreenDpi();
    return dpi > 0 ? dpi : kDefaultDpi;
}

// For example, 20 pixels at 144 DPI give MulDiv(20, 144, 96) = 30, and UnscaledFromDpi(30, 144)
// gives back 20.
int ScaledToDpi(int pixels, int dpi) { return MulDiv(pixels, dpi, kDefaultDpi); }

int UnscaledFromDpi(int pixels, int dpi) { return MulDiv(pixels, kDefaultDpi, dpi); }

}  // namespace ui::framework::win32
