# Decoding speed of the M-Bus record decoder over the wired telegrams of tests/data/mbus/frames.
target_sources(tessaro_bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}/mbus_decode_bench.cpp)

# The M-Bus network: layout and count, the editor's count, review and map, load-compile-write.
target_sources(tessaro_bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}/mbus_network_bench.cpp)
# The network window needs a QApplication: an executable of its own.
add_executable(tessaro_mbus_window_bench ${CMAKE_CURRENT_LIST_DIR}/mbus_window_bench.cpp)
target_link_libraries(tessaro_mbus_window_bench PRIVATE tessaro_ui benchmark::benchmark)
target_include_directories(tessaro_mbus_window_bench PRIVATE ${CMAKE_CURRENT_LIST_DIR})
