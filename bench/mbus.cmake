# Decoding speed of the M-Bus record decoder over the wired telegrams of tests/data/mbus/frames.
target_sources(tessaro_bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}/mbus_decode_bench.cpp)
