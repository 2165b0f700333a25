# Read by CPack when it runs (CPACK_PROJECT_CONFIG_FILE): the .deb's file dates come from SOURCE_DATE_EPOCH, which
# is the last commit's time unless the builder set one, so that two builds of one commit give the same bytes.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH} OR "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  execute_process(COMMAND git -C "${CPACK_PELLARIN_SOURCE_DIR}" log -1 --format=%ct
                  OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE result ERROR_QUIET)
  if(NOT result EQUAL 0 OR NOT epoch MATCHES "^[0-9]+$")
    # Not a git checkout (a source tarball): the changelog's date, the release's own.
    set(epoch "${CPACK_PELLARIN_RELEASE_EPOCH}")
  endif()
  set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
endif()
