# zorel_metainfo(ID SOURCE COMPONENT OUT_VAR): SOURCE, an AppStream metainfo
# file with @PROJECT_VERSION@ and @ZOREL_RELEASE_DATE@, becomes ID.metainfo.xml
# in the build folder (its path in OUT_VAR), installed in share/metainfo as
# part of COMPONENT.
function(zorel_metainfo id source component out_var)
  # The release is dated by the changelog's newest sign-off line
  # (" -- NAME <MAIL>  Wed, 16 Dec 2026 12:00:00 +0000"), so the two never differ.
  set(changelog ${CMAKE_SOURCE_DIR}/packaging/changelog.in)
  file(STRINGS ${changelog} signoff REGEX "^ -- " LIMIT_COUNT 1)
  if(NOT signoff MATCHES ", ([0-9]?[0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    message(FATAL_ERROR "${changelog}: no date in its first sign-off line")
  endif()
  set(day ${CMAKE_MATCH_1})
  set(month_name ${CMAKE_MATCH_2})
  set(year ${CMAKE_MATCH_3})
  set(names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  set(numbers 01 02 03 04 05 06 07 08 09 10 11 12)
  list(FIND names ${month_name} month)
  if(month EQUAL -1)
    message(FATAL_ERROR "${changelog}: no month called ${month_name}")
  endif()
  list(GET numbers ${month} month)
  string(LENGTH ${day} length)
  if(length EQUAL 1)
    set(day 0${day})
  endif()
  set(ZOREL_RELEASE_DATE ${year}-${month}-${day})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog})

  set(metainfo ${CMAKE_CURRENT_BINARY_DIR}/${id}.metainfo.xml)
  configure_file(${source} ${metainfo} @ONLY)
  install(FILES ${metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT ${component})
  set(${out_var} ${metainfo} PARENT_SCOPE)
endfunction()
