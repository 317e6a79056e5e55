target_sources(tessaro_bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}/compiler_bench.cpp)
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/compiler_bench.cpp PROPERTIES
  COMPILE_DEFINITIONS "TESSARO_COMPILER_FIXTURE=\"${CMAKE_SOURCE_DIR}/tests/data/compiler/pargen_full.xml\"")
target_sources(tessaro_bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}/frame_groups_bench.cpp)
