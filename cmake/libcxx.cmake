# The build against clang's own standard library (libc++), the one Apple platforms and the Android
# NDK ship: every target compiles and links with -stdlib=libc++, the installed libraries carry
# that choice to the games that link them, and GoogleTest is built from Debian's sources
# (/usr/src/googletest) with the same library, since the packaged one is built for libstdc++.
option(PAGEWHEEL_LIBCXX "Build against libc++ (clang only; GoogleTest is then built from source)" OFF)
set(PAGEWHEEL_GOOGLETEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources for the libc++ build")

if(PAGEWHEEL_LIBCXX)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "PAGEWHEEL_LIBCXX needs clang (configure with -DCMAKE_CXX_COMPILER=clang++)")
  endif()
  add_compile_options(-stdlib=libc++)
  add_link_options(-stdlib=libc++)
endif()

# GoogleTest's own targets (its sources name them GTest::gtest and so on, as find_package(GTest)
# does), built with -stdlib=libc++ and without our warning flags: its sources are not ours.
function(pagewheel_googletest_from_source)
  if(NOT EXISTS ${PAGEWHEEL_GOOGLETEST_SOURCE_DIR}/CMakeLists.txt)
    message(FATAL_ERROR "The libc++ build needs GoogleTest's sources in ${PAGEWHEEL_GOOGLETEST_SOURCE_DIR} "
                        "(Debian: apt-get install googletest)")
  endif()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  add_subdirectory(${PAGEWHEEL_GOOGLETEST_SOURCE_DIR} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  foreach(library gtest gtest_main gmock gmock_main)
    set_property(TARGET ${library} PROPERTY COMPILE_OPTIONS -stdlib=libc++ -w)
  endforeach()
endfunction()
