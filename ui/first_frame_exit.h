#pragma once

class QWidget;

namespace zorel::ui {

// For timing start-up from outside the process. With the environment variable
// ZOREL_EXIT_AFTER_FIRST_FRAME set to a non-empty value, the process ends with
// status 0 right after `window` has painted its first frame and handed it to
// the window system; nothing after that runs (no settings are written, no
// command-line file is converted). Unset or empty: nothing changes.
// bench/gui_compare.sh uses it on zorel and on the minimal reference window.
void ExitAfterFirstFrameIfAsked(QWidget* window);

}  // namespace zorel::ui
