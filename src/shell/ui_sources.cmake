target_sources(tessaro_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/about_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/main_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/new_project_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/open_project_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_set.cpp
)
