#pragma once

#include "ui/framework/templates.h"

// The dialog and menu templates of the windows: data only, free of any
// toolkit, so that every backend makes the same windows of them.
namespace ui {

framework::DialogTemplate AboutTemplate();
framework::DialogTemplate EnvTemplate();
framework::DialogTemplate ExhibitionTemplate();
framework::DialogTemplate InstallTemplate();
framework::DialogTemplate LoadingTemplate();
framework::DialogTemplate ManagerTemplate();
framework::DialogTemplate QuestionTemplate();
framework::DialogTemplate SearchTemplate();

const framework::MenuTemplate& ManagerMenu();
const framework::MenuTemplate& SearchMenu();

}  // namespace ui
