#include "ui/loading.h"

#include "ui/resource_ids.h"

namespace ui {
namespace {

using namespace framework;

DialogTemplate LoadingTemplate() {
    DialogTemplate t;
    t.id = IDD_LOADING;
    t.width = 139;
    t.height = 44;
    t.style = DialogStyle::NoCaption;
    t.controls = {
        {IDC_STATIC, ControlKind::Picture, "busy", 26, 7, 32, 30},
        {IDC_STATIC, ControlKind::Static, "加载中...", 74, 17, 33, 8},
        HiddenOkButton(),
        HiddenCancelButton(),
    };
    return t;
}

}  // namespace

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
    notice->EndDialog(IDOK);
    notice->DestroyWindow();
    delete notice;
}

}  // namespace ui
