# Installs the build into a fresh prefix and runs the installed command-line program, as a
# user of the package would: the programs, the desktop entry and the icons must be in place.
# Called with -DBUILD_DIR=... -DPREFIX=...
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE installed OUTPUT_QUIET ERROR_VARIABLE install_errors)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${install_errors}")
endif()

foreach(path bin/tessaro bin/tessaro-cli bin/tessaro-gatesim share/applications/tessaro.desktop
             share/icons/hicolor/16x16/apps/tessaro.png share/icons/hicolor/256x256/apps/tessaro.png
             share/icons/hicolor/scalable/apps/tessaro.svg)
  if(NOT EXISTS "${PREFIX}/${path}")
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()

execute_process(COMMAND "${PREFIX}/bin/tessaro-cli" --help RESULT_VARIABLE ran OUTPUT_VARIABLE help
                ERROR_VARIABLE help_errors)
if(NOT ran EQUAL 0)
  message(FATAL_ERROR "installed tessaro-cli --help exited with ${ran}: ${help_errors}")
endif()
if(NOT help MATCHES "table export")
  message(FATAL_ERROR "installed tessaro-cli --help printed no command list:\n${help}")
endif()
file(REMOVE_RECURSE "${PREFIX}")
