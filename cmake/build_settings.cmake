# Shared compile settings and the settings of the build (model type, maker hosts,
# protection codes). Everything a packager may want to change is a cache variable.

set(TESSARO_MODEL_TYPE 1 CACHE STRING "Model type of the desktop program (0 to 32 or 1018)")
set(_tessaro_valid_types 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 32 1018)
if(NOT TESSARO_MODEL_TYPE IN_LIST _tessaro_valid_types)
  message(FATAL_ERROR "TESSARO_MODEL_TYPE=${TESSARO_MODEL_TYPE} is not a model type of the family; use 0 to 32 or 1018.")
endif()

set(TESSARO_MAKER_HOST "https://www.varnel.example" CACHE STRING "Maker web site: home page, download page and update service")
set(TESSARO_MAKER_LINK_TEXT "www.varnel.example" CACHE STRING "Visible text of the maker link label")
set(TESSARO_UPDATE_SERVICE_HOST "https://www.varnel.example" CACHE STRING "Host of the maker's update-check web service")
set(TESSARO_PROTECTION_CODES "" CACHE STRING
    "Per-model protection codes of the update job as TYPE=CODE;TYPE=CODE (overrides the built-in table)")
include(${CMAKE_CURRENT_LIST_DIR}/maker_address.cmake)

add_library(tessaro_settings INTERFACE)
target_compile_features(tessaro_settings INTERFACE cxx_std_20)
target_compile_definitions(tessaro_settings INTERFACE
  QT_NO_CAST_FROM_ASCII
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_NO_KEYWORDS
)
target_compile_options(tessaro_settings INTERFACE -Wall -Wextra)
if(TESSARO_SANITIZE)
  target_compile_options(tessaro_settings INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(tessaro_settings INTERFACE -fsanitize=address,undefined)
endif()

# The build settings reach the code through one generated header.
string(REPLACE ";" "," _tessaro_codes_csv "${TESSARO_PROTECTION_CODES}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/build_config.h.in ${CMAKE_BINARY_DIR}/generated/tessaro_build_config.h @ONLY)
add_library(tessaro_build_config INTERFACE)
target_include_directories(tessaro_build_config INTERFACE ${CMAKE_BINARY_DIR}/generated)
