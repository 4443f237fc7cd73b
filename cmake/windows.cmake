# The Windows build: the stub setup.exe, and the programs the Wine tests run.
enable_language(RC)
include(cmake/package-format.cmake)
# One GUI thread: function-local statics need no locks (and the stub none of their code).
# No exceptions, no unwind tables and no run-time type information: the Windows programs report
# failures by return values, and what cannot be reported (memory exhausted, a container misused)
# ends the process in the lean runtime; the tables and libgcc's unwinder were about 65 KB of the
# stub. The inline std::string members must stay shared between the files that use them:
# parameter-reduced clones (ipa-sra) and the unified constructors (declone) are private to each
# file, which put a copy of each into the stub for every file that uses it (about 17 KB).
add_compile_options(-Os -ffunction-sections -fdata-sections -fno-asynchronous-unwind-tables -fno-unwind-tables
  $<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions$<SEMICOLON>-fno-threadsafe-statics$<SEMICOLON>-fno-rtti$<SEMICOLON>-fno-ipa-sra$<SEMICOLON>-fno-declone-ctor-dtor>)
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-include${CMAKE_SOURCE_DIR}/cmake/lean_string.h>)
add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0501)

# No link time in the PE header: the same sources give the same programs, byte for byte.
add_link_options(-Wl,--no-insert-timestamp)

file(GLOB WIN32_SOURCES CONFIGURE_DEPENDS src/platform/win32/*.cpp)
add_library(core STATIC ${CORE_SOURCES} ${WIN32_SOURCES})

# windres does not report the manifest the resource script includes: without this a changed
# manifest would stay out of an incremental build.
set_source_files_properties(src/platform/win32/entry/setup.rc PROPERTIES
  OBJECT_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/win32/entry/setup.manifest)

add_executable(setup WIN32 src/platform/win32/entry/winmain.cpp src/platform/win32/entry/lean_runtime.cpp
  src/platform/win32/entry/setup.rc)
target_link_libraries(setup PRIVATE core)
target_link_libraries(setup PRIVATE ole32)
# The map file tells where the stub's bytes are (build/win/setup.map).
target_link_options(setup PRIVATE -static -s -Wl,--gc-sections -Wl,-Map=${CMAKE_BINARY_DIR}/setup.map)
add_custom_command(TARGET setup POST_BUILD
  COMMAND ${CMAKE_COMMAND} -DFILE=$<TARGET_FILE:setup> -DLIMIT=${ZX_FIXED_PACKAGE_OFFSET} -P ${CMAKE_SOURCE_DIR}/cmake/print-size.cmake)

# The uninstaller: the same entry and runtime, its own start (and none of the setup's).
add_executable(uninstaller WIN32 src/platform/win32/entry/winmain.cpp src/platform/win32/entry/lean_runtime.cpp
  src/uninstall/entry/program_main.cpp src/platform/win32/entry/setup.rc)
set_target_properties(uninstaller PROPERTIES OUTPUT_NAME Uninstall)
target_link_libraries(uninstaller PRIVATE core ole32)
target_link_options(uninstaller PRIVATE -static -s -Wl,--gc-sections -Wl,-Map=${CMAKE_BINARY_DIR}/Uninstall.map)
add_custom_command(TARGET uninstaller POST_BUILD
  COMMAND ${CMAKE_COMMAND} -DFILE=$<TARGET_FILE:uninstaller> -DLIMIT=${UNINSTALLER_SIZE_GOAL} -P ${CMAKE_SOURCE_DIR}/cmake/print-size.cmake)

# Tests of the Win32 platform layer, run under Wine.
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
add_subdirectory(${GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
target_compile_options(gtest PUBLIC -include ${CMAKE_SOURCE_DIR}/tests/win/gtest_notification.h)
file(GLOB WINDOWS_TEST_SOURCES CONFIGURE_DEPENDS tests/win/*.cpp tests/contract/*.cpp)
if(WINDOWS_TEST_SOURCES)
  # With the stub's lean runtime, so that its replacements are tested too.
  add_executable(platform_tests ${WINDOWS_TEST_SOURCES} src/platform/win32/entry/lean_runtime.cpp)
  target_link_libraries(platform_tests PRIVATE core gtest_main)
  target_link_options(platform_tests PRIVATE -static)
endif()

# A window of every kind of control through the window API, with the stub's manifest, for the
# Wine test of the window (tests/e2e/window.sh).
add_executable(zxwindow WIN32 tests/win/window/zxwindow.cpp src/platform/win32/entry/setup.rc)
target_link_libraries(zxwindow PRIVATE core)
target_link_options(zxwindow PRIVATE -static)

# Probes that print what the Windows build computes, for Wine tests to hold against the system.
add_executable(zxplaceholders tests/probes/placeholders.cpp)
target_link_libraries(zxplaceholders PRIVATE core)
target_link_options(zxplaceholders PRIVATE -static)

# The driver that runs a setup under Wine, answers its message boxes and reports what it saw.
file(GLOB DRIVER_SOURCES CONFIGURE_DEPENDS tests/driver/*.cpp)
if(DRIVER_SOURCES)
  add_executable(zxdriver ${DRIVER_SOURCES})
  target_link_options(zxdriver PRIVATE -static)
endif()

# Extracts cabinets as the setup does, for the Wine test of the package builder's cabinets.
file(GLOB EXTRACT_SOURCES CONFIGURE_DEPENDS tests/fdi/*.cpp)
if(EXTRACT_SOURCES)
  add_executable(zxextract ${EXTRACT_SOURCES})
  target_link_libraries(zxextract PRIVATE core)
  target_link_options(zxextract PRIVATE -static)
endif()
add_subdirectory(examples/sample)  # the sample product and its staged package project
