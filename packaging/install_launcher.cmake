# Run at install time: writes the command `pellarin` (a shell script that picks the game's folder and runs the
# program there) and the desktop entry that runs it, both naming the prefix actually installed into.
# Expects PELLARIN_APP_ID, PELLARIN_GAMES_DIR, PELLARIN_PROGRAM_DIR, PELLARIN_DATADIR (each relative to the
# prefix or absolute), PELLARIN_VERSION, PELLARIN_DESKTOP_TEMPLATE and PELLARIN_COMMAND_TEMPLATE.

function(pellarin_install_dir out dir)
  if(IS_ABSOLUTE "${dir}")
    set(${out} "${dir}" PARENT_SCOPE)
  else()
    set(${out} "${CMAKE_INSTALL_PREFIX}/${dir}" PARENT_SCOPE)
  endif()
endfunction()

# One word for sh: in single quotes, each ' written as '\''.
function(pellarin_sh_word out text)
  string(REPLACE "'" "'\\''" quoted "${text}")
  set(${out} "'${quoted}'" PARENT_SCOPE)
endfunction()

pellarin_install_dir(gamesdir "${PELLARIN_GAMES_DIR}")
pellarin_install_dir(programdir "${PELLARIN_PROGRAM_DIR}")
pellarin_install_dir(datadir "${PELLARIN_DATADIR}")
set(command_path "${gamesdir}/pellarin")

# The command.
pellarin_sh_word(PELLARIN_SH_PROGRAM "${programdir}/pellarin")
pellarin_sh_word(PELLARIN_SH_DATA_DIR "${datadir}/pellarin")
pellarin_sh_word(PELLARIN_SH_VERSION "${PELLARIN_VERSION}")
pellarin_sh_word(PELLARIN_SH_APP_ID "${PELLARIN_APP_ID}")
set(command "$ENV{DESTDIR}${command_path}")
message(STATUS "Installing: ${command}")
configure_file("${PELLARIN_COMMAND_TEMPLATE}" "${command}" @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${command}")

# The desktop entry. Exec= takes a command line: a program path with blanks or other reserved characters
# goes in double quotes with ", `, $ and \ escaped, then every \ is doubled once more for the file's own
# string escapes. No Path=: the command picks the folder itself, told by --menu that the menu started it.
set(PELLARIN_LAUNCH_COMMAND "${command_path}")
if(NOT PELLARIN_LAUNCH_COMMAND MATCHES "^[A-Za-z0-9/._+-]+$")
  string(REPLACE "\\" "\\\\" quoted "${PELLARIN_LAUNCH_COMMAND}")
  string(REPLACE "\"" "\\\"" quoted "${quoted}")
  string(REPLACE "`" "\\`" quoted "${quoted}")
  string(REPLACE "$" "\\$" quoted "${quoted}")
  string(REPLACE "\\" "\\\\" quoted "${quoted}")
  set(PELLARIN_LAUNCH_COMMAND "\"${quoted}\"")
endif()
string(REPLACE "%" "%%" PELLARIN_LAUNCH_COMMAND "${PELLARIN_LAUNCH_COMMAND}")
# A start from the menu runs in the session's folder, which must not choose the game's folder.
string(APPEND PELLARIN_LAUNCH_COMMAND " --menu")

set(desktop "$ENV{DESTDIR}${datadir}/applications/${PELLARIN_APP_ID}.desktop")
message(STATUS "Installing: ${desktop}")
configure_file("${PELLARIN_DESKTOP_TEMPLATE}" "${desktop}" @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${desktop}")
