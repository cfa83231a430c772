#pragma once

#include <functional>

class QWidget;

namespace zorel::ui {

// Runs `then` once, right after `window` has painted its first frame and
// handed it to the window system; a window shown but not painted (say, one
// started minimised) gets it half a second after its first showing. Not at
// all if the window goes first. Call it before the window is shown.
void AfterFirstFrame(QWidget* window, std::function<void()> then);

// For timing start-up from outside the process. With the environment variable
// ZOREL_EXIT_AFTER_FIRST_FRAME set to a non-empty value, the process ends with
// status 0 right after `window`'s first frame (only a painted frame counts);
// nothing after that runs: no settings are written, no command-line file is
// converted. Unset or empty: nothing changes. Of several first-frame tasks on
// one window, the one added last runs first, so this one is added last.
// bench/gui_compare.sh uses it on zorel and on the minimal reference window.
void ExitAfterFirstFrameIfAsked(QWidget* window);

}  // namespace zorel::ui
