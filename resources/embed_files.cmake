# cmake -DOUT=file.cpp -DINPUTS=a|b|c -P embed_files.cmake
string(REPLACE "|" ";" _inputs "${INPUTS}")
set(_body "")
set(_table "")
set(_i 0)
foreach(_path IN LISTS _inputs)
  get_filename_component(_name ${_path} NAME_WE)
  file(READ ${_path} _hex HEX)
  string(LENGTH "${_hex}" _len)
  math(EXPR _bytes "${_len} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," _arr "${_hex}")
  string(APPEND _body "const unsigned char kData${_i}[${_bytes}] = {${_arr}};\n")
  string(APPEND _table "    {\"${_name}\", kData${_i}, ${_bytes}},\n")
  math(EXPR _i "${_i} + 1")
endforeach()
file(WRITE ${OUT}.tmp
"// Generated from resources/ by embed_files.cmake; do not edit.
#include \"embedded.h\"

#include <cstring>

namespace zorel {
namespace {
${_body}
struct Entry {
  const char* name;
  const unsigned char* data;
  std::size_t size;
};
const Entry kEntries[] = {
${_table}    {nullptr, nullptr, 0},
};
}  // namespace

std::span<const std::uint8_t> EmbeddedResource(std::string_view name) {
  for (const Entry* e = kEntries; e->name != nullptr; ++e) {
    if (name == e->name) return {e->data, e->size};
  }
  return {};
}
}  // namespace zorel
")
file(RENAME ${OUT}.tmp ${OUT})
