# Small helpers shared by the subsystem build files. They turn the short names the subsystems use
# (`tween`, `engine`) into targets that cannot clash with a game's own (`pagewheel_tween`, with the
# alias `pagewheel::tween`), and record what the install and the package config carry.
include(GNUInstallDirs)

# Headers install below include/pagewheel, so an installed tree keeps the include paths of the
# source tree: #include "tween/slider_tween.h" works against both.
set(PAGEWHEEL_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/pagewheel)
set(PAGEWHEEL_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/pagewheel)

# The target behind a dependency as a subsystem writes it: a bare name (`engine`, `player_lib`)
# is one of our libraries; a name with `::` (`GTest::gtest`) is someone else's and stays as it is.
function(pagewheel_resolve_deps out)
  set(resolved "")
  foreach(dep ${ARGN})
    if(dep MATCHES "::")
      list(APPEND resolved ${dep})
    else()
      list(APPEND resolved pagewheel_${dep})
    endif()
  endforeach()
  set(${out} ${resolved} PARENT_SCOPE)
endfunction()

# pagewheel_library(NAME SOURCES... DEPS ...): one library per subsystem, target pagewheel_NAME
# with the alias pagewheel::NAME (a library of headers only when it has no SOURCES). Includes are
# written from the repository root, as in #include "tween/slider_tween.h"; every header in the
# subsystem's folder and the folders below it is public. Libraries named in PAGEWHEEL_PACKAGE_LIBRARIES are installed and
# exported.
function(pagewheel_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  set(target pagewheel_${name})
  pagewheel_resolve_deps(deps ${ARG_DEPS})
  if(ARG_SOURCES)
    add_library(${target} STATIC ${ARG_SOURCES})
    set(scope PUBLIC)
  else()
    add_library(${target} INTERFACE)
    set(scope INTERFACE)
  endif()
  add_library(pagewheel::${name} ALIAS ${target})
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${name} OUTPUT_NAME pagewheel_${name})
  target_compile_features(${target} ${scope} cxx_std_20)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  target_sources(${target} ${scope} FILE_SET HEADERS BASE_DIRS ${PROJECT_SOURCE_DIR} FILES ${headers})
  target_link_libraries(${target} ${scope} ${deps})
  # A game that links libraries built against libc++ must use libc++ itself.
  if(PAGEWHEEL_LIBCXX)
    target_compile_options(${target} ${scope} -stdlib=libc++)
    target_link_options(${target} ${scope} -stdlib=libc++)
  endif()
  if(name IN_LIST PAGEWHEEL_PACKAGE_LIBRARIES)
    install(TARGETS ${target} EXPORT pagewheelTargets
            ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
            FILE_SET HEADERS DESTINATION ${PAGEWHEEL_INSTALL_INCLUDEDIR})
    set_property(GLOBAL APPEND PROPERTY PAGEWHEEL_INSTALLED_LIBRARIES ${name})
  endif()
endfunction()

# pagewheel_executable(NAME SOURCES... DEPS ...): a program, target pagewheel_NAME with the alias
# pagewheel::NAME; the file keeps the short name (build/release/player/player).
function(pagewheel_executable name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  set(target pagewheel_${name})
  pagewheel_resolve_deps(deps ${ARG_DEPS})
  add_executable(${target} ${ARG_SOURCES})
  add_executable(pagewheel::${name} ALIAS ${target})
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${name})
  target_link_libraries(${target} PRIVATE ${deps})
endfunction()

# pagewheel_test(NAME SOURCES... DEPS ...): one GoogleTest program per subsystem, run by CTest.
# DEPS name our libraries as pagewheel_library does. CTest lists parameterised cases by the names
# their generators give (tests/test_names.h), not by their printed values.
function(pagewheel_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  pagewheel_resolve_deps(deps ${ARG_DEPS})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${deps} GTest::gtest GTest::gmock GTest::gtest_main)
  set_property(GLOBAL APPEND PROPERTY PAGEWHEEL_TEST_PROGRAMS $<TARGET_FILE:${name}>)
  # Sanitized runs also catch a callback that outlives the test whose locals it uses: such a write
  # lands in a dead stack frame, which only an -O3 build notices otherwise (by crashing elsewhere).
  set(environment_changes "")
  if(PAGEWHEEL_SANITIZE)
    set(environment_changes ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_append::detect_stack_use_after_return=1")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES ENVIRONMENT "PAGEWHEEL_PREFS_DIR=${CMAKE_CURRENT_BINARY_DIR}/prefs-${name}"
                       ${environment_changes})
endfunction()

# The package config and its version file, for find_package(pagewheel) against an install.
function(pagewheel_install_package)
  include(CMakePackageConfigHelpers)
  get_property(PAGEWHEEL_COMPONENTS GLOBAL PROPERTY PAGEWHEEL_INSTALLED_LIBRARIES)
  install(EXPORT pagewheelTargets NAMESPACE pagewheel:: DESTINATION ${PAGEWHEEL_INSTALL_CMAKEDIR})
  configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/pagewheelConfig.cmake.in
                                ${PROJECT_BINARY_DIR}/pagewheelConfig.cmake
                                INSTALL_DESTINATION ${PAGEWHEEL_INSTALL_CMAKEDIR})
  write_basic_package_version_file(${PROJECT_BINARY_DIR}/pagewheelConfigVersion.cmake
                                   COMPATIBILITY SameMinorVersion)
  install(FILES ${PROJECT_BINARY_DIR}/pagewheelConfig.cmake ${PROJECT_BINARY_DIR}/pagewheelConfigVersion.cmake
          DESTINATION ${PAGEWHEEL_INSTALL_CMAKEDIR})
endfunction()
