/*
 * Builds the captionless loading notice: a busy picture beside a short text, plus the hidden OK
 * and Cancel entries.
 */
#include "ui/templates/resource_ids.h"
#include "ui/templates/window_templates.h"

namespace ui {

using namespace framework;

DialogTemplate LoadingTemplate() {
    DialogTemplate t;
    t.id = IDD_LOADING;
    t.width = 139;
    t.height = 44;
    // NoCaption gives the notice no title bar, so no caption is set.
    t.style = DialogStyle::NoCaption;
    t.controls = {
        {IDC_STATIC, ControlKind::Picture, "busy", 26, 7, 32, 30},
        {IDC_STATIC, ControlKind::Static, "加载中...", 74, 17, 40, 8},
        HiddenOkButton(),
        HiddenCancelButton(),
    };
    return t;
}

}  // namespace ui
