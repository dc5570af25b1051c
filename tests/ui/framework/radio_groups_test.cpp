/*
 * Checks RadioGroups, which splits a template's controls into lists of radio button ids: a run of
 * adjacent radio buttons forms one group, and both an intervening control of another kind and
 * Style::Group start a new one. A template without radio buttons yields no groups.
 */
#include "ui/framework/radio_groups.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace ui::framework;

ControlTemplate Radio(int id, unsigned style = Style::None) {
    return {id, ControlKind::RadioButton, "", 0, 0, 30, 10, style};
}

TEST(RadioGroups, AGroupStyleOrAnotherControlStartsANewGroup) {
    const ControlTemplate label{IDC_STATIC, ControlKind::Static, "label", 0, 0, 40, 8};
    const std::vector<ControlTemplate> controls = {
        Radio(1), Radio(2), label, Radio(3), Radio(4), Radio(5, Style::Group), Radio(6)};
    EXPECT_EQ(RadioGroups(controls), (std::vector<std::vector<int>>{{1, 2}, {3, 4}, {5, 6}}));
}

TEST(RadioGroups, TemplatesWithoutRadioButtonsHaveNoGroups) {
    EXPECT_TRUE(RadioGroups({HiddenOkButton(), HiddenCancelButton()}).empty());
}

}  // namespace
