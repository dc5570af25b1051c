/*
 * Saves a rectangle of the screen as a PNG file. `SaveScreenArea` first gives pending drawing time
 * to reach the screen, then copies the screen pixels into a 32-bit, top-down buffer and encodes it
 * with WIC inside a COM scope. `SaveScreenshot` redraws a window and all its children, then passes
 * the window's frame rectangle on. Any failing WIC step stops the chain, and its HRESULT makes the
 * result false.
 */
#include "ui/framework/win32/screenshot.h"

#include <wincodec.h>

#include <cstdint>
#include <vector>

#include "ui/framework/win32/com_scope.h"

namespace ui::framework::win32 {
namespace {

struct Pixels {
    int width = 0;
    int height = 0;
    // Its size is width × height × 4 bytes.
    std::vector<std::uint8_t> bgrx;  // 32 bits a pixel, top row first
};

Pixels CopyFromScreen(const RECT& area) {
    Pixels pixels;
    pixels.width = area.right - area.left;
    pixels.height = area.bottom - area.top;
    // The width is widened to size_t before multiplying, so the product is computed in size_t
    // rather than int.
    pixels.bgrx.resize(static_cast<std::size_t>(pixels.width) * pixels.height * 4);
    const HDC screen = GetDC(nullptr);
    const HDC memory = CreateCompatibleDC(screen);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, pixels.width, pixels.height);
    const HGDIOBJ old = SelectObject(memory, bitmap);
    // Copies the screen from the area's top-left corner into the memory bitmap at (0, 0).
    BitBlt(memory, 0, 0, pixels.width, pixels.height, screen, area.left, area.top, SRCCOPY);
    // The bitmap is deselected first, because `GetDIBits` must not be given a bitmap that is
    // selected into a DC.
    SelectObject(memory, old);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = pixels.width;
    // A negative height asks for top-down rows, matching the layout of `bgrx`.
    info.bmiHeader.biHeight = -pixels.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    GetDIBits(memory, bitmap, 0, static_cast<UINT>(pixels.height), pixels.bgrx.data(), &info,
              DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

// Releases a COM interface when it goes.
template <typename T>
class Com {
  public:
    // Only releases. `operator&` hands out the pointer slot itself for out-parameters, so it must
    // be used only while the slot is empty, or the old pointer is lost.
    ~Com() {
        if (p_) p_->Release();
    }
    T** operator&() { return &p_; }
    T* operator->() const { return p_; }

  private:
    T* p_ = nullptr;
};

HRESULT WritePng(const Pixels& pixels, const std::wstring& path) {
    Com<IWICImagingFactory> factory;
    Com<IWICStream> stream;
    Com<IWICBitmapEncoder> encoder;
    Com<IWICBitmapFrameEncode> frame;
    HRESULT hr = CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_IWICImagingFactory, reinterpret_cast<void**>(&factory));
    // Each step runs only if every earlier one succeeded, so the first failing HRESULT is the one
    // returned.
    if (SUCCEEDED(hr)) hr = factory->CreateStream(&stream);
    if (SUCCEEDED(hr)) hr = stream->InitializeFromFilename(path.c_str(), GENERIC_WRITE);
    if (SUCCEEDED(hr)) hr = factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder);
    // `operator->` is the only way this holder exposes its raw pointer.
    if (SUCCEEDED(hr)) hr = encoder->Initialize(stream.operator->(), WICBitmapEncoderNoCache);
    if (SUCCEEDED(hr)) hr = encoder->CreateNewFrame(&frame, nullptr);
    if (SUCCEEDED(hr)) hr = frame->Initialize(nullptr);
    if (SUCCEEDED(hr))
        hr = frame->SetSize(static_cast<UINT>(pixels.width), static_cast<UINT>(pixels.height));
    // 32 bits per pixel in BGR order with an unused fourth byte, matching the buffer copied from
    // the screen.
    WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGR;
    if (SUCCEEDED(hr)) hr = frame->SetPixelFormat(&format);
    // For example, a width of 100 gives a 400-byte stride, and the buffer size passed is 400 ×
    // height.
    const UINT stride = static_cast<UINT>(pixels.width) * 4;
    if (SUCCEEDED(hr))
        hr = frame->WritePixels(static_cast<UINT>(pixels.height), stride,
                                stride * static_cast<UINT>(pixels.height),
                                const_cast<BYTE*>(pixels.bgrx.data()));
    if (SUCCEEDED(hr)) hr = frame->Commit();
    if (SUCCEEDED(hr)) hr = encoder->Commit();
    return hr;
}

// Wine puts what the windows drew on the screen when their thread next looks
// at its queue, and at most every 50 ms unless the thread was idle: the
// wait lets that time pass, the look takes nothing from the queue.
void PutDrawingOnScreen() {
    GdiFlush();
    Sleep(60);
    MSG pending;
    PeekMessageW(&pending, nullptr, 0, 0, PM_NOREMOVE);
}

}  // namespace

bool SaveScreenshot(HWND window, const std::string& path) {
    // The window and all its children are invalidated and painted now, so the capture shows their
    // current state.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    RECT area = {};
    // Fails when the handle names no window.
    if (!GetWindowRect(window, &area)) return false;
    return SaveScreenArea(area, path);
}

bool SaveScreenArea(const RECT& area, const std::string& path) {
    // An empty or inverted area returns false before any waiting or capture.
    if (area.right <= area.left || area.bottom <= area.top) return false;
    PutDrawingOnScreen();
    // COM is held for the length of this call, for WIC's use.
    const ComScope com;
    return SUCCEEDED(WritePng(CopyFromScreen(area), platform::win32::WideFromGbk(path)));
}

}  // namespace ui::framework::win32
