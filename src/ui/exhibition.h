#pragma once

#include <string>

#include "ui/framework/dialog.h"

namespace ui {

// The information page window: a catalogue web page about a group or a plug-in.
class exhibition : public framework::Dialog {
  public:
    explicit exhibition(std::string url);
    const std::string& url() const { return url_; }

  protected:
    bool OnInitDialog() override;

  private:
    std::string url_;
};

// Run the page window modally on the catalogue's group or plug-in page, on
// the catalogue address in force (settings that name none are told, and no
// page opens); the id is used as given (the callers decide whether it is usable).
void ShowGroupPage(int qunId);
void ShowPluginPage(int pluginId);

}  // namespace ui
