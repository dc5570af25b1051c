#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ui/framework/dialog.h"

namespace ui {

// The About box: the version history, scrolled to its newest lines, and a link
// to the tool's web site.
class about : public framework::Dialog {
  public:
    about();

    // The version history, oldest line first.
    static const std::vector<std::string>& HistoryLines();
    // The history as the box shows it: every line followed by "\r\n".
    static std::string HistoryText();
    // The tool's web site on the host of the catalogue address in force;
    // nothing when config\qvx.ini's [CATALOG] names none that can be used.
    static std::optional<std::string> SiteAddress();

  protected:
    bool OnInitDialog() override;
};

}  // namespace ui
