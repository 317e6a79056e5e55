# Table editor benchmarks. The core round trip runs in tessaro_bench; the window needs a
# QApplication, which tessaro_bench's main does not create, so it has its own executable.
target_sources(tessaro_bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tables_core_bench.cpp)
target_include_directories(tessaro_bench PRIVATE ${CMAKE_CURRENT_LIST_DIR})

add_executable(tessaro_tables_window_bench ${CMAKE_CURRENT_LIST_DIR}/tables_window_bench.cpp)
target_link_libraries(tessaro_tables_window_bench PRIVATE tessaro_ui benchmark::benchmark)
target_include_directories(tessaro_tables_window_bench PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_sources(tessaro_tables_window_bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}/frame_windows_bench.cpp)
