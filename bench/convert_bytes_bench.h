#pragma once

#include <string>

namespace zorel::bench {

// BM_ConvertBytes/<case>/threads:<n>: the in-memory conversion that the
// browser edition runs, natively, on the inputs of make_inputs.py in `root`:
// grad_512.png and grad_4096.jpg at their own size, and the 1000 maps of 64²
// at 64 x 64 "Alpha blend" (the time is for all 1000; counter "files").
// n = 1 is the browser's one thread, n = 0 one per core as zorel-cli runs.
void RegisterConvertBytesBenchmarks(const std::string& root);

}  // namespace zorel::bench
