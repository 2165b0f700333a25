# The flags Debian builds its packages with: dpkg-buildflags with every hardening feature on (fortify, the
# stack protector, format checks, relro and bind-now). They apply to the whole build, so the .deb that
# `make package` makes from build/ carries them; the build type still chooses optimisation and debug info.
option(PELLARIN_DEBIAN_FLAGS "Build with the flags of dpkg-buildflags (hardening=+all), as the .deb is built" ON)
# Whether this build carries them: the packaging test expects the hardening only then.
set(PELLARIN_HARDENED OFF)

if(PELLARIN_DEBIAN_FLAGS AND NOT PELLARIN_SANITIZE AND NOT PELLARIN_FUZZ AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
  find_program(PELLARIN_DPKG_BUILDFLAGS dpkg-buildflags)
  if(PELLARIN_DPKG_BUILDFLAGS)
    set(pellarin_debian_flags)
    foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
      execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all ${PELLARIN_DPKG_BUILDFLAGS} --get ${kind}
        WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE status)
      if(NOT status EQUAL 0)
        message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed")
      endif()
      separate_arguments(flags UNIX_COMMAND "${flags}")
      # Optimisation and debug info are the build type's (-O2 -g for the default RelWithDebInfo).
      list(FILTER flags EXCLUDE REGEX "^-(O.*|g)$")
      if(kind STREQUAL "LDFLAGS")
        add_link_options(${flags})
      else()
        add_compile_options(${flags})
      endif()
      list(APPEND pellarin_debian_flags ${flags})
    endforeach()
    set(PELLARIN_HARDENED ON)
    list(JOIN pellarin_debian_flags " " shown)
    message(STATUS "Debian build flags: ${shown}")
  else()
    message(STATUS "dpkg-buildflags not found: building without Debian's hardening flags")
  endif()
endif()

# Reproducible builds: the paths of the source and build folders are kept out of the objects (debug info, the file
# names in asserts), whatever the paths hold. dpkg-buildflags gives its own -ffile-prefix-map only for a folder
# whose path has no blank, so the maps are given here as whole words.
add_compile_options("-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.")
cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${PROJECT_BINARY_DIR}" pellarin_build_in_source)
if(NOT pellarin_build_in_source)
  add_compile_options("-ffile-prefix-map=${PROJECT_BINARY_DIR}=build")
endif()
