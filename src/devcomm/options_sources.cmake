# Sources of the software options window (tessaro_ui / tessaro_core).
target_sources(tessaro_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/software_options_model.cpp
)
target_sources(tessaro_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/software_options.cpp
)
