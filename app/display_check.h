#pragma once

namespace zorel {

// What the desktop program says, in one line, where it has no display to
// show its window on (an ssh session, a server).
extern const char kNoDisplayMessage[];

// True when the environment names no display for the platform Qt would use:
// neither DISPLAY nor WAYLAND_DISPLAY is set and QT_QPA_PLATFORM asks for no
// platform that needs none (offscreen, vnc...).
bool NoDisplayNamed();

// Until FinishDisplayStart, a failure of Qt to open the display ends the
// program with kNoDisplayMessage and exit status 1 instead of Qt's abort;
// Qt's own messages about it are held back meanwhile, and passed on when the
// display opens after all.
void WatchDisplayStart();
void FinishDisplayStart();

}  // namespace zorel
