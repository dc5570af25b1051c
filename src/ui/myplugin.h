#pragma once

#include <optional>
#include <set>

#include "manager/rows.h"
#include "ui/framework/dialog.h"

namespace ui {

// The plug-in manager: every block registered in the current environment
// beside the catalogue's newest version of it, with a context menu to read
// its pages, upgrade, enable, disable, delete and like it, and a button that
// upgrades every upgradable row.
class myplugin : public framework::Dialog {
  public:
    myplugin();

    // Reads the registration files and asks the catalogue again, then fills
    // the list; the catalogue requests run with the windows kept painted.
    void RefreshList();

    static constexpr int kStatusColumn = static_cast<int>(manager::kManagerStatusColumn);

  protected:
    bool OnInitDialog() override;

  private:
    void OnListRightClick(const framework::Notification& notification);
    void OnRefresh();
    void OnGroupIntro();
    void OnPluginIntro();
    void OnNewVersionNotes();
    void OnUpgradeGroup();
    void OnUpgradePlugin();
    void OnEnablePlugin();
    void OnDisablePlugin();
    void OnDeletePlugin();
    void OnLikePlugin();
    void OnUpgradeAll();

    // The selected row when it has its entry and record; nothing otherwise.
    std::optional<int> SelectedRow() const;
    std::optional<int> RowToUpgrade() const;
    void FillRows();
    void SetEnabled(bool enabled);
    void ShowIntroPage(bool group);

    // Rows deleted or upgraded since the list was read: their entries no
    // longer describe the files, so upgrade all passes them over.
    std::set<std::size_t> changedRows_;
};

}  // namespace ui
