target_sources(tessaro_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/description_steps.cpp
  ${CMAKE_CURRENT_LIST_DIR}/profinet_file_name_dialog.cpp
)
