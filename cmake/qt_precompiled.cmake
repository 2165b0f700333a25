# The Qt headers nearly every file of forms/, board/ and app/ includes, compiled once for the three libraries:
# parsing them was most of each Qt file's 3-6 s. Only where no compiler launcher (ccache) is set: a cache serves a
# rebuild better, and it does not cache files built with a precompiled header unless told to.
option(PELLARIN_PCH "Precompile the common Qt headers (off when a compiler launcher such as ccache is set)" ON)
if(PELLARIN_PCH AND NOT CMAKE_CXX_COMPILER_LAUNCHER AND NOT PELLARIN_FUZZ)
  set(pellarin_use_pch ON)
else()
  set(pellarin_use_pch OFF)
endif()

# pellarin_qt_precompiled(<target>): the first target makes the header, the others reuse it.
function(pellarin_qt_precompiled target)
  if(NOT pellarin_use_pch)
    return()
  endif()
  get_property(owner GLOBAL PROPERTY pellarin_pch_owner)
  if(owner)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  else()
    target_precompile_headers(${target} PRIVATE
      <QApplication> <QEvent> <QImage> <QKeyEvent> <QMouseEvent> <QObject> <QPainter> <QPalette> <QPixmap>
      <QString> <QWidget> <string> <vector> <functional>)
    set_property(GLOBAL PROPERTY pellarin_pch_owner ${target})
  endif()
endfunction()
