# The package format's fixed offset, read from the one header that states it. It is also the
# stub's size goal: a stub no larger than it puts every package at the fixed offset.
file(STRINGS ${CMAKE_SOURCE_DIR}/src/package/package_format.h ZX_OFFSET_LINE REGEX "kFixedPackageOffset = [0-9]+")
string(REGEX REPLACE ".*kFixedPackageOffset = ([0-9]+).*" "\\1" ZX_FIXED_PACKAGE_OFFSET "${ZX_OFFSET_LINE}")
if(NOT ZX_FIXED_PACKAGE_OFFSET MATCHES "^[0-9]+$")
  message(FATAL_ERROR "kFixedPackageOffset not found in src/package/package_format.h")
endif()
