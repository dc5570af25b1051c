/*
 * Asks install::WindowSources for the current environment's start directory; when no sources come
 * back, it shows the opening's message and returns nothing.
 */
#include "ui/window_sources.h"

#include "env/current_env.h"
#include "support/message_box.h"

namespace ui {

std::optional<install::Sources> OpenWindowSources() {
    install::SourcesOpening opening = install::WindowSources(env::CurrentEnv.spath);
    if (!opening.sources) support::ShowMessage(opening.message);
    return std::move(opening.sources);
}

}  // namespace ui
