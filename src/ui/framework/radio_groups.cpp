/*
 * Splits a control template list into radio button groups of ids, in template order. Radio buttons
 * [10, 11 with Style::Group, static label, 12] give {{10}, {11}, {12}}.
 */
#include "ui/framework/radio_groups.h"

namespace ui::framework {

std::vector<std::vector<int>> RadioGroups(const std::vector<ControlTemplate>& controls) {
    std::vector<std::vector<int>> groups;
    bool inGroup = false;
    for (const ControlTemplate& control : controls) {
        if (control.kind != ControlKind::RadioButton) {
            inGroup = false;
            continue;
        }
        if (!inGroup || (control.style & Style::Group)) groups.emplace_back();
        inGroup = true;
        // A radio button with IDC_STATIC still opens or continues a group but adds no id, so a
        // group can be empty.
        if (control.id != IDC_STATIC) groups.back().push_back(control.id);
    }
    return groups;
}

}  // namespace ui::framework
