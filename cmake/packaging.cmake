# SPDX-License-Identifier: MIT
# What a Linux install holds besides the programs, and the Debian package.
#
#   share/man/man1/velmora.1.gz, velmora-cli.1.gz        manual pages (French)
#   share/bash-completion/completions/velmora-cli          bash completion
#   share/metainfo/org.velmora.Velmora.metainfo.xml        AppStream description
#   share/doc/velmora/copyright, changelog.gz              licence and history (Debian's places)
#
# `cmake --build BUILD --target package` makes BUILD/velmora_<version>_<arch>.deb with CPack's DEB
# generator: dependencies from the programs' libraries (dpkg-shlibdeps) plus the fonts with the
# window font's metrics and Qt's French translations.
include(GNUInstallDirs)

set(velmora_docdir ${CMAKE_INSTALL_DATADIR}/doc/velmora)
set(velmora_generated ${PROJECT_BINARY_DIR}/generated/share)

# Manual pages, written by velmora-cli-docs from their templates and velmora-cli's tables (its
# synopsis, its options, the limits and formats they quote), compressed as Debian wants them (no
# time stamp). The bash completion is made the same way.
foreach(page velmora velmora-cli)
  add_custom_command(
    OUTPUT ${velmora_generated}/${page}.1
    COMMAND velmora-cli-docs ${PROJECT_SOURCE_DIR}/doc/${page}.1.in ${velmora_generated}/${page}.1
    DEPENDS velmora-cli-docs ${PROJECT_SOURCE_DIR}/doc/${page}.1.in
    VERBATIM)
  add_custom_command(
    OUTPUT ${velmora_generated}/${page}.1.gz
    COMMAND gzip -9 -n -f -k ${velmora_generated}/${page}.1
    DEPENDS ${velmora_generated}/${page}.1
    VERBATIM)
  list(APPEND velmora_compressed ${velmora_generated}/${page}.1.gz)
  install(FILES ${velmora_generated}/${page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

# The licence in Debian's copyright format, from LICENSE.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE velmora_licence)
string(REGEX REPLACE "^MIT License\n\nCopyright \\(c\\) [^\n]*\n\n" "" velmora_licence "${velmora_licence}")
string(REGEX REPLACE "\n\n" "\n.\n" velmora_licence "${velmora_licence}")
string(REGEX REPLACE "\n$" "" velmora_licence "${velmora_licence}")
string(REGEX REPLACE "\n" "\n " velmora_licence "${velmora_licence}")
file(WRITE ${velmora_generated}/copyright
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
  "Upstream-Name: Velmora\n"
  "\n"
  "Files: *\n"
  "Copyright: 2026 Velmora contributors\n"
  "License: Expat\n"
  " ${velmora_licence}\n")
install(FILES ${velmora_generated}/copyright DESTINATION ${velmora_docdir})

configure_file(${PROJECT_SOURCE_DIR}/doc/changelog.in ${velmora_generated}/changelog @ONLY)
add_custom_command(
  OUTPUT ${velmora_generated}/changelog.gz
  COMMAND gzip -9 -n -f -k ${velmora_generated}/changelog
  DEPENDS ${velmora_generated}/changelog
  VERBATIM)
list(APPEND velmora_compressed ${velmora_generated}/changelog.gz)
install(FILES ${velmora_generated}/changelog.gz DESTINATION ${velmora_docdir})
add_custom_target(velmora_compressed_docs ALL DEPENDS ${velmora_compressed})

set(velmora_completion ${velmora_generated}/velmora-cli.bash-completion)
add_custom_command(
  OUTPUT ${velmora_completion}
  COMMAND velmora-cli-docs ${PROJECT_SOURCE_DIR}/resources/velmora-cli.bash-completion.in
          ${velmora_completion}
  DEPENDS velmora-cli-docs ${PROJECT_SOURCE_DIR}/resources/velmora-cli.bash-completion.in
  VERBATIM)
add_custom_target(velmora_completion ALL DEPENDS ${velmora_completion})
install(FILES ${velmora_completion}
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME velmora-cli)

if(VELMORA_BUILD_APP)
  configure_file(${PROJECT_SOURCE_DIR}/resources/org.velmora.Velmora.metainfo.xml.in
    ${velmora_generated}/org.velmora.Velmora.metainfo.xml @ONLY)
  install(FILES ${velmora_generated}/org.velmora.Velmora.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Velmora contributors")
set(CPACK_PACKAGE_CONTACT "Velmora contributors <maintainers@velmora.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "draws the Velmora barcode of three numbers as a BMP picture")
# The extended description; CPack puts the summary above it as the synopsis.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Velmora turns three whole numbers into a barcode of its own kind: 25 narrow or\n\
wide bars in a 280 x 140 black-on-white picture, saved as a 24-bit BMP file.\n\
The window (velmora, in French) shows the picture exactly as it is saved; the\n\
command velmora-cli draws, saves and reads back the same pictures for scripts.")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://velmora.org/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, qt6-translations-l10n")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})
include(CPack)
