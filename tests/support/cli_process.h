#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "engine/readers/upload.h"

namespace zorel::testing {

// What zorel-cli says on standard error after a batch that made products
// within 128 x 128 pixels.
inline std::string UploadAdviceLine() {
  return std::string("zorel-cli: ") + kLosslessUploadAdvice + "\n";
}

struct CliResult {
  int status = -1;  // exit code, or -1 when killed
  int signal = 0;   // the signal that ended it
  std::string out, err;
};

// zorel-cli started with `args`, its standard output and error going to
// files in `workDir`, and HOME pointing into `workDir` so that no real
// settings are read or written.
class CliProcess {
 public:
  CliProcess(const std::string& workDir, const std::vector<std::string>& args);
  // Waits for the process and collects what it wrote.
  CliResult Wait();
  pid_t Pid() const { return pid_; }
  // Where its standard output goes, to watch it while it runs.
  const std::string& OutPath() const { return outPath_; }

 private:
  std::string outPath_, errPath_;
  pid_t pid_ = -1;
};

// Starts zorel-cli and waits for it.
CliResult RunCli(const std::string& workDir, const std::vector<std::string>& args);

}  // namespace zorel::testing
