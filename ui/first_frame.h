#pragma once

#include <functional>

class QWidget;

namespace zorel::ui {

// Runs `then` once, right after `window` has painted its first frame and
// handed it to the window system; a window shown but not painted (say, one
// started minimised) gets it half a second after its first showing. Not at
// all if the window goes first. Call it before the window is shown.
void AfterFirstFrame(QWidget* window, std::function<void()> then);

}  // namespace zorel::ui
