# Modbus master, Modbus TCP master and DMX: compiles and the table round trip in tessaro_bench,
# the filled window beside the other table window benchmarks.
target_sources(tessaro_bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}/modbus_dmx_bench.cpp)
target_sources(tessaro_tables_window_bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}/modbus_window_bench.cpp)
