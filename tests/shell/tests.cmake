include(${CMAKE_CURRENT_LIST_DIR}/ui_tests.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/hidpi_tests.cmake)
