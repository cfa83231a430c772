# Two Debian packages of what `cmake --install` puts in place, one per install
# component: zorel-cli (component cli), which needs no Qt, and zorel (component
# desktop), the desktop program. In a build folder, `cpack -G DEB` makes both;
# dpkg-shlibdeps finds the shared libraries' packages of each.
include(GNUInstallDirs)

set(CPACK_PACKAGE_NAME zorel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "MERODIN WORKS")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# One package per component that has files; CPACK_COMPONENTS_ALL stays unset,
# so that a file installed without a component shows as a package of its own
# instead of going missing.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "MERODIN WORKS <zorel@merodin-works.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://merodin-works.example/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# Each description's first line is its summary (CPACK_PACKAGE_DESCRIPTION_SUMMARY
# stays unset, or CPack would put it before both).
set(ZOREL_DESCRIPTION_COMMON
  "ZOREL writes a sculpt map as a new 32-bit TGA in which the vertex colours stay
exactly where a sculpt-map reader samples them, while a stamp picture is merged
in as transparency or as colour. It reads TGA, BMP, PNG and JPEG, never
replaces an existing file, and checks every product against what the Second
Life viewer, OpenSim's physics mesher and the upload read from it.")

set(CPACK_DEBIAN_CLI_PACKAGE_NAME zorel-cli)
set(CPACK_DEBIAN_CLI_DESCRIPTION
  "protect Second Life sculpt maps with a stamp picture (command line)
${ZOREL_DESCRIPTION_COMMON}
.
This package holds the command-line tool zorel-cli, for scripts and batches;
it needs no window system. The desktop program is in the package zorel.")

set(CPACK_DEBIAN_DESKTOP_PACKAGE_NAME zorel)
set(CPACK_DEBIAN_DESKTOP_DESCRIPTION
  "protect Second Life sculpt maps with a stamp picture (desktop program)
${ZOREL_DESCRIPTION_COMMON}
.
This package holds the Qt desktop program zorel: drop maps on its window,
choose size, method, folder and stamp with a live preview, and see each map
in 3-D as every reader builds it. The command-line tool is in the package
zorel-cli.")

# Recommends, not Depends: the desktop program never runs zorel-cli, but the
# README offers zorel-cli for the same work in scripts, so it comes along
# unless the user declines. The same version, as the two share the settings.
# fonts-wine: the windows' designed font (Wine's Tahoma-metric face); without
# it they use a narrow face or a smaller size.
set(CPACK_DEBIAN_DESKTOP_PACKAGE_RECOMMENDS "zorel-cli (= ${PROJECT_VERSION}), fonts-wine")

# Every package carries its copyright file and its changelog, compressed as
# Debian's tools do (no name or time stamp in the gzip header).
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${CMAKE_BINARY_DIR}/changelog @ONLY)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/changelog.gz
  COMMAND sh -c "gzip -9nc changelog > changelog.gz"
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  DEPENDS ${CMAKE_BINARY_DIR}/changelog
  VERBATIM)
add_custom_target(zorel_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/changelog.gz)
set(_components cli)
if(TARGET zorel)
  list(APPEND _components desktop)
endif()
foreach(_component ${_components})
  string(TOUPPER ${_component} _upper)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${CMAKE_BINARY_DIR}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${CPACK_DEBIAN_${_upper}_PACKAGE_NAME}
          COMPONENT ${_component})
endforeach()

# Last: CPack lists the components that have files now.
include(CPack)
