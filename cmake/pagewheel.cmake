# Small helpers shared by the subsystem build files.
find_package(GTest REQUIRED)
include(GoogleTest)

# pagewheel_library(NAME SOURCES... DEPS ...): one library per subsystem; includes are written
# from the repository root, as in #include "tween/slider_tween.h".
function(pagewheel_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# pagewheel_test(NAME SOURCES... DEPS ...): one GoogleTest program per subsystem, run by CTest.
function(pagewheel_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "PAGEWHEEL_PREFS_DIR=${CMAKE_CURRENT_BINARY_DIR}/prefs-${name}")
endfunction()
