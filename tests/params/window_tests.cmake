# Tests of the general parameter window (tessaro_ui_tests).
target_sources(tessaro_ui_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/par_gen_window_tests.cpp
)
