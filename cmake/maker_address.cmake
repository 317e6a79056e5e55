# The maker's postal and electronic address and its IANA private enterprise number, as the
# SNMP MIB names them (contact information and the enterprise node). The MIB is plain ASCII
# and quotes these texts, so configuring refuses anything else or a double quote in them.
set(TESSARO_MAKER_STREET "Example Street 1" CACHE STRING "Maker's street (SNMP MIB contact information)")
set(TESSARO_MAKER_TOWN "00000 Example Town" CACHE STRING "Maker's postal code and town (SNMP MIB contact information)")
set(TESSARO_MAKER_COUNTRY "Example Country" CACHE STRING "Maker's country (SNMP MIB contact information)")
set(TESSARO_MAKER_EMAIL "info@varnel.example" CACHE STRING "Maker's e-mail address (SNMP MIB contact information)")
set(TESSARO_MAKER_ENTERPRISE_NUMBER "32473" CACHE STRING
    "Maker's IANA private enterprise number, the MIB's node under enterprises (32473 is reserved for documentation)")

foreach(_name TESSARO_MAKER_LINK_TEXT TESSARO_MAKER_STREET TESSARO_MAKER_TOWN TESSARO_MAKER_COUNTRY TESSARO_MAKER_EMAIL)
  set(_value "${${_name}}")
  if(NOT _value MATCHES "^[ -~]*$" OR _value MATCHES "\"")
    message(FATAL_ERROR "${_name}: \"${_value}\" must be printable ASCII without a double quote; the SNMP MIB quotes it.")
  endif()
  string(REPLACE "\\" "\\\\" _escaped "${_value}")
  set(_tessaro_mib_${_name} "${_escaped}")
endforeach()
if(NOT TESSARO_MAKER_ENTERPRISE_NUMBER MATCHES "^[0-9]+$" OR TESSARO_MAKER_ENTERPRISE_NUMBER MATCHES "^0"
   OR TESSARO_MAKER_ENTERPRISE_NUMBER GREATER 4294967295)
  message(FATAL_ERROR "TESSARO_MAKER_ENTERPRISE_NUMBER: \"${TESSARO_MAKER_ENTERPRISE_NUMBER}\" is not an enterprise number (1 to 4294967295).")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/maker_address.h.in ${CMAKE_BINARY_DIR}/generated/tessaro_maker_address.h @ONLY)
