# Run at install time: writes the launcher with the Exec= and Path= of the prefix being installed into.
# Expects PELLARIN_APP_ID, PELLARIN_BINDIR, PELLARIN_DATADIR (relative or absolute) and PELLARIN_TEMPLATE.

function(pellarin_install_dir out dir)
  if(IS_ABSOLUTE "${dir}")
    set(${out} "${dir}" PARENT_SCOPE)
  else()
    set(${out} "${CMAKE_INSTALL_PREFIX}/${dir}" PARENT_SCOPE)
  endif()
endfunction()

pellarin_install_dir(bindir "${PELLARIN_BINDIR}")
pellarin_install_dir(datadir "${PELLARIN_DATADIR}")

# Exec= takes a command line: a program path with blanks or other reserved characters goes in double
# quotes with ", `, $ and \ escaped, then every \ is doubled once more for the file's own string escapes.
set(PELLARIN_LAUNCH_BINARY "${bindir}/pellarin")
if(NOT PELLARIN_LAUNCH_BINARY MATCHES "^[A-Za-z0-9/._+-]+$")
  string(REPLACE "\\" "\\\\" quoted "${PELLARIN_LAUNCH_BINARY}")
  string(REPLACE "\"" "\\\"" quoted "${quoted}")
  string(REPLACE "`" "\\`" quoted "${quoted}")
  string(REPLACE "$" "\\$" quoted "${quoted}")
  string(REPLACE "\\" "\\\\" quoted "${quoted}")
  set(PELLARIN_LAUNCH_BINARY "\"${quoted}\"")
endif()
string(REPLACE "%" "%%" PELLARIN_LAUNCH_BINARY "${PELLARIN_LAUNCH_BINARY}")
set(PELLARIN_LAUNCH_DATA_DIR "${datadir}/pellarin")

set(launcher "$ENV{DESTDIR}${datadir}/applications/${PELLARIN_APP_ID}.desktop")
message(STATUS "Installing: ${launcher}")
configure_file("${PELLARIN_TEMPLATE}" "${launcher}" @ONLY)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${launcher}")
