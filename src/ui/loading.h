#pragma once

#include <functional>

#include "ui/framework/dialog.h"

namespace ui {

// The caption-less "加载中..." notice that stays on screen while a slow
// catalogue request runs.
class loading : public framework::Dialog {
  public:
    // Creates the notice (modeless, with `parent` or none), shows it and paints
    // it at once, because the caller is about to block on a request.
    static loading* Show(framework::Dialog* parent);
    // Ends, destroys and frees the notice. Null is allowed.
    static void Close(loading* notice);
    // Runs a catalogue request behind the notice, which `owner` owns, keeping
    // the windows painted while it runs.
    static void RunBehind(framework::Dialog& owner, const std::function<void()>& request);

  private:
    loading();
};

}  // namespace ui
