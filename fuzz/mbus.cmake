# libFuzzer target over the long-frame checks and the M-Bus record decoder.
# Configure a separate build directory:
#   CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DTESSARO_BUILD_FUZZ=ON -DTESSARO_BUILD_TESTS=OFF
# then build tessaro_mbus_fuzz and tessaro_mbus_fuzz_seeds, write the seeds with
#   build/fuzz/fuzz/tessaro_mbus_fuzz_seeds tests/data/mbus/frames build/fuzz/mbus-seeds
# and run build/fuzz/fuzz/tessaro_mbus_fuzz build/fuzz/mbus-corpus build/fuzz/mbus-seeds.
if(TESSARO_BUILD_FUZZ)
  # The code under test carries the coverage and sanitizer instrumentation; the fuzzer's own
  # main comes in with the fuzz executable only.
  target_compile_options(tessaro_core PRIVATE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)

  add_executable(tessaro_mbus_fuzz ${CMAKE_CURRENT_LIST_DIR}/mbus_fuzz.cpp)
  target_link_libraries(tessaro_mbus_fuzz PRIVATE tessaro_core)
  target_compile_options(tessaro_mbus_fuzz PRIVATE -fsanitize=fuzzer,address,undefined -fno-omit-frame-pointer)
  target_link_options(tessaro_mbus_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)

  # Turns the hexadecimal telegrams of the corpus (tests/data/mbus/frames) into binary seeds.
  add_executable(tessaro_mbus_fuzz_seeds ${CMAKE_CURRENT_LIST_DIR}/mbus_fuzz_seeds.cpp)
  target_link_libraries(tessaro_mbus_fuzz_seeds PRIVATE Qt6::Core tessaro_settings)
endif()
