#pragma once

#include <functional>
#include <string>

namespace zorel {

// A batch stopped by a signal leaves no temporary file behind: every
// product's temporary file is known here from before it exists until it is
// published or removed.

// From now on SIGINT, SIGTERM and SIGHUP are taken by a thread of their own,
// which removes every temporary file still known and then ends the process by
// the same signal, so that its exit status is the usual one (130, 143, 129).
// SIGPIPE is held back too: a write to a closed pipe fails with EPIPE, and the
// writer calls EndByInterruption(SIGPIPE). Call before any other thread starts.
// `said` is called with the signal once the files are removed, before the end.
void RemoveTemporaryFilesOnSignals(std::function<void(int signal)> said = {});

// Runs `create`, which creates the file `path` and says whether it did; the
// path is then known as a temporary file. Once the process is being ended by
// a signal, this waits for the end.
bool CreateTemporaryFile(const std::string& path, const std::function<bool()>& create);
// `path` is published or removed.
void ForgetTemporaryFile(const std::string& path);

// Removes every temporary file still known, calls `said`, and ends the
// process by `signal`.
[[noreturn]] void EndByInterruption(int signal, const std::function<void(int signal)>& said = {});

}  // namespace zorel
