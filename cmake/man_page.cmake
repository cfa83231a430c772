# zorel_man_page(NAME SOURCE COMPONENT): SOURCE (a troff page with
# @PROJECT_VERSION@) becomes NAME.1.gz, built with everything and installed in
# section 1 as part of COMPONENT (the package that holds the program).
function(zorel_man_page name source component)
  set(page ${CMAKE_CURRENT_BINARY_DIR}/${name}.1)
  configure_file(${source} ${page} @ONLY)
  add_custom_command(OUTPUT ${page}.gz
    COMMAND gzip -9 -n -c ${page} > ${page}.gz
    DEPENDS ${page}
    COMMENT "Compressing the manual page ${name}.1")
  add_custom_target(${name}-man ALL DEPENDS ${page}.gz)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT ${component})
endfunction()
