# Writes the AppStream metainfo from its template; included by the build, or run as a script with
# cmake -DPELLARIN_APP_ID=... -DPROJECT_VERSION=... -DPELLARIN_SCREENSHOT_URL=... -DOUT=... -P write_metainfo.cmake
function(pellarin_write_metainfo out)
  if(PELLARIN_SCREENSHOT_URL)
    set(PELLARIN_SCREENSHOTS_XML "  <screenshots>
    <screenshot type=\"default\">
      <caption>The game a few jumps in</caption>
      <image>${PELLARIN_SCREENSHOT_URL}</image>
    </screenshot>
  </screenshots>")
  else()
    set(PELLARIN_SCREENSHOTS_XML
        "  <!-- docs/screenshot.png belongs here as the default screenshot once it has a web URL (PELLARIN_SCREENSHOT_URL). -->")
  endif()
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/pellarin.metainfo.xml.in ${out} @ONLY)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND OUT)
  pellarin_write_metainfo(${OUT})
endif()
