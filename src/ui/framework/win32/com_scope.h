#pragma once

#include "platform/win32.h"

#include <objbase.h>

namespace ui::framework::win32 {

// COM on this thread (single-threaded apartment) while the object lives; a
// thread that already has it keeps it as it was.
class ComScope {
  public:
    ComScope() : initialized_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~ComScope() {
        if (initialized_) CoUninitialize();
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

  private:
    bool initialized_;
};

}  // namespace ui::framework::win32
