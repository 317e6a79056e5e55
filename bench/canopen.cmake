# CANopen benchmarks: the compile of full tables and the EDS text in tessaro_bench; the SDO
# server window in its own executable, which creates the QApplication a window needs.
target_sources(tessaro_bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}/canopen_bench.cpp)
target_include_directories(tessaro_bench PRIVATE ${CMAKE_CURRENT_LIST_DIR})

add_executable(tessaro_canopen_window_bench ${CMAKE_CURRENT_LIST_DIR}/canopen_window_bench.cpp)
target_link_libraries(tessaro_canopen_window_bench PRIVATE tessaro_ui benchmark::benchmark)
target_include_directories(tessaro_canopen_window_bench PRIVATE ${CMAKE_CURRENT_LIST_DIR})
