# Sources of the general parameter window (tessaro_ui).
target_sources(tessaro_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/par_gen_window.h
  ${CMAKE_CURRENT_LIST_DIR}/par_gen_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/par_gen_window_rows.cpp
)
