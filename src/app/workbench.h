#pragma once

#include "app/environment.h"
#include "app/pages/main_pages.h"
#include "app/window_state.h"

namespace tamiq {

/// The main window as the code that serves it sees it.
struct Workbench {
    const Environment& Env;
    WindowState& State;
    MainPages& Ui;
};

} // namespace tamiq
