# Writes the AppStream metainfo from its template; included by the build, or run as a script with
# cmake -DPELLARIN_APP_ID=... -DPROJECT_VERSION=... -DPELLARIN_SCREENSHOT_URL=... -DOUT=... -P write_metainfo.cmake
# The homepage is debian/control's Homepage; the developer's id is the app id's domain part (org.pellarin for
# org.pellarin.Pellarin), in the reverse-DNS form AppStream asks for.
include(${CMAKE_CURRENT_LIST_DIR}/debian_control.cmake)
function(pellarin_write_metainfo out)
  pellarin_control_field(PELLARIN_HOMEPAGE Source Homepage)
  string(REGEX REPLACE "\\.[^.]*$" "" PELLARIN_DEVELOPER_ID "${PELLARIN_APP_ID}")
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
