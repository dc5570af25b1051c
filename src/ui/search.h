#pragma once

#include <functional>
#include <optional>
#include <string>

#include "catalog/catalogue.h"
#include "catalog/plugin_record.h"
#include "ui/framework/dialog.h"

namespace ui {

// What the search window's buttons open that lives above the windows layer.
// An unset action does nothing.
struct SearchWindowActions {
    // 环境: the environment window, then CurrentEnv reloaded and the
    // start-up's validation loop (which may post the quit request).
    std::function<void()> environment;
};

// The main window: searches the catalogue, lists the answer with the
// registration state in the current environment, and opens everything else.
class search : public framework::Dialog {
  public:
    explicit search(SearchWindowActions actions = {});

    // The list column that shows a row's install state.
    static constexpr int kStatusColumn = 10;

    // Sends the keyword box's text to the catalogue behind the loading notice
    // and shows the answer (or says that there is none).
    void RunSearch();
    // Fills the list from SearchResults.
    void FillResultList();

  protected:
    bool OnInitDialog() override;

  private:
    void OnListRightClick(const framework::Notification& notification);
    void OnGroupIntro();
    void OnPluginIntro();
    void OnLikePlugin();
    void OnInstallGroup();
    void OnInstallPlugin();
    void OnEnvironment();
    void OnManage();
    void OnFeedback();
    void OnAbout();

    // The record of the selected row; nothing when no row is selected or the
    // row is left from an earlier search whose records are gone.
    std::optional<catalog::PluginRecord> SelectedRecord() const;
    // The title says when the records come from a mirror folder.
    void ShowWhereFrom(const catalog::Catalogue& catalogue);

    SearchWindowActions actions_;
    std::string title_;  // the window's own title
};

}  // namespace ui
