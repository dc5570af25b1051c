// Every fixed text of the windows' templates fits its control in SimSun, the
// font a Chinese Windows shows "MS Shell Dlg" in: each double-byte character
// is one full width (two average characters, 8 dialog units), each ASCII
// character half of that (4 units). The windows themselves are measured in
// their real font at several DPIs by the screenshot test; this holds for the
// font the users have, which our machines lack.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/templates/window_templates.h"

namespace {

using ui::framework::ControlKind;
using ui::framework::ControlTemplate;
using ui::framework::DialogTemplate;

// The text as drawn: "&&" is one '&', a single '&' underlines the next letter.
std::string Drawn(const std::string& text) {
    std::string drawn;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        drawn += text[i];
    }
    return drawn;
}

// Dialog units of `text` (GBK) in SimSun: 4 a byte.
int SimSunWidth(const std::string& text) { return 4 * static_cast<int>(Drawn(text).size()); }

// What the control keeps for its frame or its box beside the text.
int Frame(ControlKind kind) {
    switch (kind) {
        case ControlKind::PushButton:
            return 4;
        case ControlKind::RadioButton:
        case ControlKind::CheckBox:
            return 12;
        default:
            return 0;
    }
}

bool ShowsTemplateText(const ControlTemplate& c) {
    const bool hidden = (c.style & ui::framework::Style::Hidden) != 0;
    return !hidden && !c.text.empty() &&
           (c.kind == ControlKind::Static || c.kind == ControlKind::PushButton ||
            c.kind == ControlKind::RadioButton || c.kind == ControlKind::CheckBox);
}

TEST(TemplateTexts, FitTheirControlsInSimSun) {
    const std::vector<DialogTemplate> windows = {ui::AboutTemplate(),      ui::EnvTemplate(),
                                                 ui::ExhibitionTemplate(), ui::InstallTemplate(),
                                                 ui::LoadingTemplate(),    ui::ManagerTemplate(),
                                                 ui::QuestionTemplate(),   ui::SearchTemplate()};
    for (const DialogTemplate& window : windows) {
        for (const ControlTemplate& c : window.controls) {
            if (!ShowsTemplateText(c)) continue;
            EXPECT_LE(SimSunWidth(c.text) + Frame(c.kind), c.width)
                << window.caption << ": \"" << c.text << "\" at " << c.x << "," << c.y;
        }
    }
}

}  // namespace
