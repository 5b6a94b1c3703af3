# Builds the game in examples/consumer against Pagewheel one way (WAY: package, subdirectory or
# fetch) and runs it. Run as cmake -DWAY=... -DSOURCE_DIR=... -DWORK_DIR=... -DGENERATOR=...
# -DCXX=... [-DPREFIX=...] -P consumer_test.cmake; with -DINSTALL_FROM=<build dir> it installs that
# build into PREFIX instead.
cmake_minimum_required(VERSION 3.25)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    string(REPLACE ";" " " command "${ARGN}")
    message(FATAL_ERROR "${command}\nfailed (${status}):\n${out}")
  endif()
  set(run_output "${out}" PARENT_SCOPE)
endfunction()

if(DEFINED INSTALL_FROM)
  file(REMOVE_RECURSE ${PREFIX})
  run(${CMAKE_COMMAND} --install ${INSTALL_FROM} --prefix ${PREFIX})
  foreach(expected lib/cmake/pagewheel/pagewheelConfig.cmake lib/cmake/pagewheel/pagewheelConfigVersion.cmake
                   include/pagewheel/tween/slider_tween.h include/pagewheel/slider/slider_manager.h)
    if(NOT EXISTS ${PREFIX}/${expected})
      message(FATAL_ERROR "the install has no ${expected}")
    endif()
  endforeach()
  return()
endif()

set(build ${WORK_DIR}/${WAY})
file(REMOVE_RECURSE ${build})
set(args --no-warn-unused-cli -S ${SOURCE_DIR}/examples/consumer -B ${build} -G ${GENERATOR} -DCMAKE_CXX_COMPILER=${CXX}
         -DCMAKE_BUILD_TYPE=Debug -DPAGEWHEEL_FROM=${WAY} -DPAGEWHEEL_SOURCE_DIR=${SOURCE_DIR})
if(WAY STREQUAL "package")
  list(APPEND args -DCMAKE_PREFIX_PATH=${PREFIX})
endif()
# The libraries need a compiler and CMake only: every package the tools use is hidden from them.
foreach(package GTest benchmark PkgConfig SDL2 nlohmann_json CLI11)
  list(APPEND args -DCMAKE_DISABLE_FIND_PACKAGE_${package}=ON)
endforeach()
run(${CMAKE_COMMAND} ${args})
if(WAY STREQUAL "package" AND NOT run_output MATCHES "pagewheel 0\\.1\\.[0-9]+ from ${PREFIX}/")
  message(FATAL_ERROR "find_package did not take pagewheel from the install:\n${run_output}")
endif()
run(${CMAKE_COMMAND} --build ${build} -j 4 --target consumer)
run(${build}/consumer)
set(expected "the game's own engine, with pagewheel: box at x=5.00, page Fourty Two")
if(NOT run_output STREQUAL "${expected}\n")
  message(FATAL_ERROR "the consumer printed\n${run_output}\ninstead of\n${expected}")
endif()
message(STATUS "${WAY}: ${run_output}")
