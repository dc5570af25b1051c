/*
 * The one definition of SearchResults; it starts out empty.
 */
#include "ui/search_results.h"

namespace ui {

std::vector<catalog::PluginRecord> SearchResults;

}  // namespace ui
