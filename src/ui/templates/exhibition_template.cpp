/*
 * Builds the information window's template: one web browser control, plus the HiddenOkButton and
 * HiddenCancelButton entries.
 */
#include "ui/templates/resource_ids.h"
#include "ui/templates/window_templates.h"

namespace ui {

using namespace framework;

// The browser keeps a margin of 7 on each side: 7 + 542 leaves 7 of 556.
DialogTemplate ExhibitionTemplate() {
    DialogTemplate t;
    t.id = IDD_EXHIBITION;
    t.caption = "信息展示";
    t.width = 556;
    t.height = 327;
    t.controls = {
        {IDC_EXPLORER, ControlKind::WebBrowser, "", 7, 7, 542, 313},
        HiddenOkButton(),
        HiddenCancelButton(),
    };
    return t;
}

}  // namespace ui
