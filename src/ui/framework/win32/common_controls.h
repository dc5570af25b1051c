#pragma once

// Common controls version 6 for the windows this module makes. The module (a
// program or the DLL) carries the manifest as its resource 2; an activation
// context made of it is active while a CommonControlsScope lives, so windows
// created inside one get the version 6 classes (SysLink among them) whoever
// loaded the module.
namespace ui::framework::win32 {

class CommonControlsScope {
  public:
    // Creates the context on first use and registers the version 6 classes.
    CommonControlsScope();
    ~CommonControlsScope();
    CommonControlsScope(const CommonControlsScope&) = delete;
    CommonControlsScope& operator=(const CommonControlsScope&) = delete;

    // False when the module has no manifest resource or the system refused it.
    bool Active() const { return cookie_ != 0; }

  private:
    unsigned long long cookie_ = 0;
};

}  // namespace ui::framework::win32
