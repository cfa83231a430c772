#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace zorel::testing {

// Whether this build runs under AddressSanitizer, which reserves terabytes of
// address space for its shadow and so cannot live under RLIMIT_AS.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kUnderAsan = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kUnderAsan = true;
#else
inline constexpr bool kUnderAsan = false;
#endif
#else
inline constexpr bool kUnderAsan = false;
#endif

struct ChildLimits {
  // Address space of the child; ignored under AddressSanitizer.
  std::size_t addressSpaceBytes = std::size_t{1} << 30;
  // Wall-clock seconds after which the child is ended as hung.
  int killAfterSeconds = 20;
};

struct ChildOutcome {
  bool exited = false;  // ran to its end (else killed by a signal or hung)
  int exitCode = -1;
  int signal = 0;
  bool hung = false;          // ended by its alarm
  double cpuSeconds = 0;      // user + system time of the child
  std::size_t maxRssKib = 0;  // its peak resident memory

  bool Clean() const { return exited && exitCode == 0; }
  std::string Describe() const;
};

// Runs `body` in a forked child under `limits`; the child's exit code is
// what `body` returns. An exception out of `body` ends the child with 99.
ChildOutcome RunInChild(const std::function<int()>& body, const ChildLimits& limits = {});

}  // namespace zorel::testing
