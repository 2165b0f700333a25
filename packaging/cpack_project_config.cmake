# Read by CPack when it runs (CPACK_PROJECT_CONFIG_FILE): the .deb's file dates come from SOURCE_DATE_EPOCH, which
# is the last commit's time unless the builder set one, or in a source tarball the changelog's date
# (scripts/source-date-epoch), so that two builds of one source give the same bytes.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH} OR "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  execute_process(COMMAND sh "${CPACK_PELLARIN_SOURCE_DIR}/scripts/source-date-epoch" "${CPACK_PELLARIN_SOURCE_DIR}"
                  OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE result)
  if(NOT result EQUAL 0 OR NOT epoch MATCHES "^[0-9]+$")
    message(FATAL_ERROR "No date for the package's files (scripts/source-date-epoch failed)")
  endif()
  set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
endif()
