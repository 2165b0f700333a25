# The compiler settings every Pellarin build shares, the desktop build and the web page's: C++20 without
# extensions, the warnings (errors with PELLARIN_WERROR), and assert kept on in every build type.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)

option(PELLARIN_WERROR "Treat compiler warnings as errors" OFF)
add_compile_options(-Wall -Wextra -Wpedantic)
if(PELLARIN_WERROR)
  add_compile_options(-Werror)
endif()

# Invariants are checked with assert in every build, release builds included.
foreach(flags_var CMAKE_CXX_FLAGS_RELEASE CMAKE_CXX_FLAGS_RELWITHDEBINFO CMAKE_CXX_FLAGS_MINSIZEREL)
  string(REPLACE "-DNDEBUG" "" ${flags_var} "${${flags_var}}")
endforeach()
