#pragma once

#include <vector>

#include "ui/framework/templates.h"

namespace ui::framework {

// The groups of radio buttons of a template, each as its control ids in
// template order. A group runs over consecutive radio buttons: one with
// Style::Group starts a new group, and any other control ends it.
std::vector<std::vector<int>> RadioGroups(const std::vector<ControlTemplate>& controls);

}  // namespace ui::framework
