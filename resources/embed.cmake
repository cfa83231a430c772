# Bundled pictures are compiled into the core so that the program needs no files
# at run time. The generator is plain CMake: the build needs no other tool.
set(ZOREL_RESOURCE_FILES
  ZOREL064M.bmp ZOREL128M.bmp ZOREL064C.bmp ZOREL128C.bmp emblem64.png)
set(_embed_inputs "")
foreach(_f IN LISTS ZOREL_RESOURCE_FILES)
  if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/${_f})
    list(APPEND _embed_inputs ${CMAKE_CURRENT_LIST_DIR}/${_f})
  endif()
endforeach()
set(_embed_out ${CMAKE_CURRENT_BINARY_DIR}/generated/embedded_resources.cpp)
string(REPLACE ";" "|" _embed_arg "${_embed_inputs}")
add_custom_command(
  OUTPUT ${_embed_out}
  COMMAND ${CMAKE_COMMAND} "-DOUT=${_embed_out}" "-DINPUTS=${_embed_arg}"
          -P ${CMAKE_CURRENT_LIST_DIR}/embed_files.cmake
  DEPENDS ${_embed_inputs} ${CMAKE_CURRENT_LIST_DIR}/embed_files.cmake
  COMMENT "Embedding bundled pictures"
  VERBATIM)
set(ZOREL_EMBEDDED_SOURCES ${_embed_out})
set(ZOREL_EMBEDDED_INCLUDE ${CMAKE_CURRENT_LIST_DIR})
