#pragma once

#include <string>

#include "env/env_entry.h"
#include "env/env_form.h"
#include "env/env_list.h"
#include "ui/framework/dialog.h"

namespace ui {

// The environment window: one tab per Creo environment, the selected one's
// versions, bitness and paths below, and 确定 saving the list to
// config\env.json once every environment is valid. Closing it any other way
// saves nothing. (Inside namespace ui the class hides namespace ::env.)
class env : public framework::Dialog {
  public:
    env();

  protected:
    bool OnInitDialog() override;
    void OnOK() override;

  private:
    void OnTabChange();
    void OnNameChanged();
    void OnRename();
    void OnMajorVersionTyped();
    void OnMajorVersionChosen();
    void OnFieldChanged(int id, std::string(::env::EnvEntry::*field));
    void OnProgramChanged();
    void OnBitClicked();
    void OnBrowseProgram();
    void OnBrowseIcon();
    void OnBrowseFolder(int fieldId, const char* title);
    void OnAdd();
    void OnDelete();
    void OnSetCurrent();
    void OnModify();

    void FillMajorVersions();
    // The tab control as the list has it: texts and selection.
    void ShowTabs();
    // The form showing `entry` (its field events write the same values back).
    void ShowEntry(::env::EnvEntry entry);
    // Tabs and form after a change of the list's structure.
    void RebuildTabs();
    // The version folder and icon fields, when empty, from the Creo layout
    // around the program.
    void FillFromProgram(const std::string& program);
    // The folder fields with '\' separators and a trailing '\'.
    void NormalizeFolderFields();
    ::env::EnvForm Form() const;

    ::env::EnvList list_;
    bool showingEntry_ = false;
};

}  // namespace ui
