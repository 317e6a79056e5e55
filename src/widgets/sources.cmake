# The shared look of every window: style, title panel and the message-box and file-dialog seams (tessaro_ui).
target_sources(tessaro_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/address_field_width.cpp
  ${CMAKE_CURRENT_LIST_DIR}/elided_label.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_dialogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/notifier.cpp
  ${CMAKE_CURRENT_LIST_DIR}/style.cpp
  ${CMAKE_CURRENT_LIST_DIR}/title_panel.cpp
)
