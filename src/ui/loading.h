#pragma once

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

  private:
    loading();
};

}  // namespace ui
