/*
 * Creates, shows and tears down the modeless loading notice. RunBehind pairs Show and Close around
 * a blocking request, so the notice is painted before the request starts and freed after it
 * returns.
 */
#include "ui/loading.h"

#include "ui/framework/application.h"
#include "ui/templates/resource_ids.h"
#include "ui/templates/window_templates.h"

namespace ui {

using namespace framework;

loading::loading() : Dialog(LoadingTemplate()) {}

loading* loading::Show(Dialog* parent) {
    auto* notice = new loading();
    notice->Create(parent);
    notice->ShowWindow(true);
    notice->UpdateWindow();
    return notice;
}

void loading::Close(loading* notice) {
    if (!notice) return;
    // Show allocates the notice with new, so Close ends it, destroys its window and then deletes
    // it.
    notice->EndDialog(IDOK);
    notice->DestroyWindow();
    delete notice;
}

void loading::RunBehind(Dialog& owner, const std::function<void()>& request) {
    loading* notice = Show(&owner);
    RunWhileBusy(request);
    Close(notice);
}

}  // namespace ui
