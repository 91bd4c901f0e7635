# The hardening a Linux distribution builds its programs with: position
# independent programs, full RELRO with every symbol bound at start, the stack
# protector and the checked string and memory functions (FORTIFY, which needs
# the optimiser, so debug builds go without it; the sanitizers check more).
if(NOT SV_HARDEN)
  return()
endif()
include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
add_compile_options(-fstack-protector-strong -fstack-clash-protection)
add_link_options(-Wl,-z,relro -Wl,-z,now)
if(NOT CMAKE_BUILD_TYPE STREQUAL "Debug" AND NOT SV_SANITIZE)
  add_compile_options(-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2)
endif()
