# Device services: replies applied to the advanced functions window's grids (needs a
# QApplication, so its own executable), and the whole tessaro-cli process against the
# simulator next to tessaro-cli --version.
add_executable(tessaro_devcomm_bench ${CMAKE_CURRENT_LIST_DIR}/devcomm_bench.cpp)
target_link_libraries(tessaro_devcomm_bench PRIVATE tessaro_ui benchmark::benchmark)
add_dependencies(tessaro_devcomm_bench tessaro-cli tessaro-gatesim)
target_compile_definitions(tessaro_devcomm_bench PRIVATE
  TESSARO_CLI="$<TARGET_FILE:tessaro-cli>"
  TESSARO_GATESIM="$<TARGET_FILE:tessaro-gatesim>")
