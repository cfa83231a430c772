#pragma once

#include <string>

namespace zorel::bench {

// BM_DecodeFile/<name> for every picture in `folder` (the loader's whole
// work: open, read, decode) and BM_WriteFile/4096: a 4096 x 4096 product
// written as zorel-cli writes it (with and without the flush), in `folder`'s
// parent, and removed again.
void RegisterFileBenchmarks(const std::string& folder);

}  // namespace zorel::bench
