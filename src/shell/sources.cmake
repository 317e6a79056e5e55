# The main window, its dialogs and the window set that wires every window (tessaro_ui).
include(${CMAKE_CURRENT_LIST_DIR}/ui_sources.cmake)
