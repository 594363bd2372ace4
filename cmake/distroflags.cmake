# SPDX-License-Identifier: MIT
# VELMORA_DISTRO_FLAGS builds everything with the distribution's hardening flags (dpkg-buildflags,
# with every hardening feature: fortified functions, stack protector, read-only relocations bound
# at start, position-independent programs). The release preset, which the Debian package is built
# from, turns it on. Included before any target is defined.
option(VELMORA_DISTRO_FLAGS "Build with the distribution's hardening flags (dpkg-buildflags)" OFF)
if(VELMORA_DISTRO_FLAGS)
  find_program(VELMORA_DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
              ${VELMORA_DPKG_BUILDFLAGS} --get ${kind}
      OUTPUT_VARIABLE velmora_${kind} OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
  string(APPEND CMAKE_CXX_FLAGS " ${velmora_CPPFLAGS} ${velmora_CXXFLAGS}")
  string(APPEND CMAKE_EXE_LINKER_FLAGS " ${velmora_LDFLAGS}")
endif()

