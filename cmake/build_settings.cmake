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


# Description files. The PROFINET identity goes into every GSDML file, the maker address and the
# PROFIBUS ident numbers into the GSD files. Per-model lists are TYPE=VALUE items separated by
# semicolons; a model not listed keeps its built-in value.
set(TESSARO_PROFINET_VENDOR_ID "0x0A5C" CACHE STRING "PROFINET vendor identifier of the maker (16-bit)")
set(TESSARO_PROFINET_VENDOR_NAME "Varnel" CACHE STRING "Vendor name the PROFINET engineering tools show")
set(TESSARO_PROFINET_DEVICE_IDS "" CACHE STRING
    "PROFINET device identifiers as TYPE=ID;TYPE=ID (overrides the built-in table)")
set(TESSARO_PROFIBUS_IDENT_NUMBERS "" CACHE STRING
    "PROFIBUS ident numbers of the GSD files as TYPE=ID;TYPE=ID (overrides the built-in table)")
set(TESSARO_GSD_COMPANY "Varnel" CACHE STRING "GSD header: company name")
set(TESSARO_GSD_STREET "Example Street 1" CACHE STRING "GSD header: street")
set(TESSARO_GSD_TOWN "00000 Example Town" CACHE STRING "GSD header: postal code and town")
set(TESSARO_GSD_REGION "Example Province - Example Country" CACHE STRING "GSD header: province and country")
set(TESSARO_GSD_PHONE "+00 000 0000000" CACHE STRING "GSD header: telephone")
set(TESSARO_GSD_FAX "+00 000 0000001" CACHE STRING "GSD header: fax")
set(TESSARO_GSD_EMAIL "info@varnel.example" CACHE STRING "GSD header: e-mail")

# A 16-bit identifier written as decimal or 0x hexadecimal; zero only where allowZero.
function(_tessaro_check_u16 name value allowZero)
  if(NOT value MATCHES "^(0[xX][0-9a-fA-F]+|[0-9]+)$")
    message(FATAL_ERROR "${name}: \"${value}\" is not a number (decimal or 0x hexadecimal).")
  endif()
  math(EXPR _number "${value}")
  if(_number GREATER 65535 OR (_number EQUAL 0 AND NOT allowZero))
    message(FATAL_ERROR "${name}: ${value} is outside the 16-bit identifiers (1 to 0xFFFF).")
  endif()
endfunction()

function(_tessaro_check_id_list name list)
  foreach(_item IN LISTS list)
    if(NOT _item MATCHES "^([0-9]+)=(.+)$")
      message(FATAL_ERROR "${name}: \"${_item}\" is not a TYPE=ID item.")
    endif()
    if(NOT CMAKE_MATCH_1 IN_LIST _tessaro_valid_types)
      message(FATAL_ERROR "${name}: ${CMAKE_MATCH_1} is not a model type of the family.")
    endif()
    _tessaro_check_u16("${name} (type ${CMAKE_MATCH_1})" "${CMAKE_MATCH_2}" FALSE)
  endforeach()
endfunction()

_tessaro_check_u16(TESSARO_PROFINET_VENDOR_ID "${TESSARO_PROFINET_VENDOR_ID}" TRUE)
_tessaro_check_id_list(TESSARO_PROFINET_DEVICE_IDS "${TESSARO_PROFINET_DEVICE_IDS}")
_tessaro_check_id_list(TESSARO_PROFIBUS_IDENT_NUMBERS "${TESSARO_PROFIBUS_IDENT_NUMBERS}")
if(NOT TESSARO_PROFINET_VENDOR_NAME MATCHES "^[ -~]+$")
  message(FATAL_ERROR "TESSARO_PROFINET_VENDOR_NAME must be printable ASCII text.")
endif()

# Each address line of the GSD header is a box line of 85 characters: ";*", the text and "*".
# The GSD file is plain 8-bit text, so only printable ASCII is taken.
foreach(_entry
    "TESSARO_GSD_COMPANY| Vendor:   "
    "TESSARO_GSD_STREET|           "
    "TESSARO_GSD_TOWN|           "
    "TESSARO_GSD_REGION|           "
    "TESSARO_GSD_PHONE|           Tel. : "
    "TESSARO_GSD_FAX|           FAX. : "
    "TESSARO_GSD_EMAIL|           eMail: ")
  string(REPLACE "|" ";" _pair "${_entry}")
  list(GET _pair 0 _name)
  list(GET _pair 1 _prefix)
  set(_value "${${_name}}")
  if(NOT _value MATCHES "^[ -~]*$")
    message(FATAL_ERROR "${_name}: \"${_value}\" holds characters outside printable ASCII; the GSD file cannot carry them.")
  endif()
  string(LENGTH "${_prefix}${_value}" _length)
  if(_length GREATER 82)
    string(LENGTH "${_prefix}" _prefix_length)
    math(EXPR _room "82 - ${_prefix_length}")
    message(FATAL_ERROR "${_name}: \"${_value}\" is too long for its GSD header line (at most ${_room} characters).")
  endif()
endforeach()

# Texts that reach a C++ string literal in the generated header.
foreach(_name TESSARO_PROFINET_VENDOR_NAME TESSARO_GSD_COMPANY TESSARO_GSD_STREET TESSARO_GSD_TOWN
              TESSARO_GSD_REGION TESSARO_GSD_PHONE TESSARO_GSD_FAX TESSARO_GSD_EMAIL)
  string(REPLACE "\\" "\\\\" _escaped "${${_name}}")
  string(REPLACE "\"" "\\\"" _escaped "${_escaped}")
  set(_tessaro_${_name}_literal "${_escaped}")
endforeach()
string(REPLACE ";" "," _tessaro_device_ids_csv "${TESSARO_PROFINET_DEVICE_IDS}")
string(REPLACE ";" "," _tessaro_ident_numbers_csv "${TESSARO_PROFIBUS_IDENT_NUMBERS}")

# The build settings reach the code through one generated header.
string(REPLACE ";" "," _tessaro_codes_csv "${TESSARO_PROTECTION_CODES}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/build_config.h.in ${CMAKE_BINARY_DIR}/generated/tessaro_build_config.h @ONLY)
add_library(tessaro_build_config INTERFACE)
target_include_directories(tessaro_build_config INTERFACE ${CMAKE_BINARY_DIR}/generated)
