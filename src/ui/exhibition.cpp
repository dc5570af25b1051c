#include "ui/exhibition.h"

#include <utility>

#include "catalog/catalog_api.h"
#include "catalog/catalog_host.h"
#include "catalog/mirror_settings.h"
#include "support/message_box.h"
#include "ui/templates/resource_ids.h"
#include "ui/templates/window_templates.h"

namespace ui {
namespace {

using namespace framework;

void RunPage(std::string url) {
    exhibition page(std::move(url));
    page.DoModal();
}

// True, the user told, when the seat uses a mirror folder.
bool PagesFromMirror() {
    if (catalog::ReadMirrorSettings().folder.empty()) return false;
    support::ShowMessage(catalog::CatalogApi::kNotInMirrorMessage);
    return true;
}

}  // namespace

exhibition::exhibition(std::string url) : Dialog(ExhibitionTemplate()), url_(std::move(url)) {}

// The page loads by itself; the window neither waits for it nor follows it.
bool exhibition::OnInitDialog() {
    Dialog::OnInitDialog();
    Navigate(IDC_EXPLORER, url_);
    return true;
}

// The pages are on the catalogue address in force; settings that name none
// are told, and no page opens. A seat that uses a mirror folder has no
// catalogue to show pages from.
void ShowGroupPage(int qunId) {
    if (PagesFromMirror()) return;
    if (const auto address = catalog::CurrentCatalogAddressOrTell())
        RunPage(catalog::GroupPageUrl(*address, qunId));
}

void ShowPluginPage(int pluginId) {
    if (PagesFromMirror()) return;
    if (const auto address = catalog::CurrentCatalogAddressOrTell())
        RunPage(catalog::PluginPageUrl(*address, pluginId));
}

}  // namespace ui
