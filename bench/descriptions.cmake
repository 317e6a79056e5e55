target_sources(tessaro_bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}/descriptions_bench.cpp)
