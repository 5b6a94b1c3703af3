# The WebAssembly build (emcmake cmake ...): the libraries, the player's core and the page in web/,
# and the examples as programs for node.
# Emscripten's sysroot has no host packages, so the two header-only ones the player core needs come
# from the host's own folders, staged where nothing else from /usr/include can be reached.
set(PAGEWHEEL_HOST_INCLUDE_DIR /usr/include CACHE PATH "Where the host's nlohmann-json and stb headers are")
set(staged ${PROJECT_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${staged})
if(NOT EXISTS ${PAGEWHEEL_HOST_INCLUDE_DIR}/nlohmann/json.hpp OR NOT EXISTS ${PAGEWHEEL_HOST_INCLUDE_DIR}/stb/stb_image.h)
  message(FATAL_ERROR "The web build needs nlohmann/json.hpp and stb/stb_image.h in ${PAGEWHEEL_HOST_INCLUDE_DIR} "
                      "(Debian: apt-get install nlohmann-json3-dev libstb-dev)")
endif()
file(CREATE_LINK ${PAGEWHEEL_HOST_INCLUDE_DIR}/nlohmann ${staged}/nlohmann SYMBOLIC)

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${staged})
add_library(stb::image INTERFACE IMPORTED)
set_target_properties(stb::image PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${PAGEWHEEL_HOST_INCLUDE_DIR}/stb)

# The scene loader catches the JSON reader's exceptions; WebAssembly's own exception handling
# (every current browser has it) keeps that small and cheap.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# Link-time optimisation across the libraries: the module a page downloads is about 8% smaller.
add_compile_options(-flto)
add_link_options(-flto)
# Emscripten's libc++ keeps the coroutine library in std::experimental (platform/compat/coroutine.h);
# its clang says that name goes away in a later release, which is this toolchain's business.
add_compile_options(-Wno-deprecated-experimental-coroutine)

# Debian's emscripten runs its JavaScript optimiser with node, which finds Debian's acorn (node-acorn)
# only when told where node modules are.
set(PAGEWHEEL_NODE_PATH /usr/share/nodejs CACHE PATH "Where node finds acorn for Emscripten's optimiser")
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=${PAGEWHEEL_NODE_PATH}")

# The examples, built for node: the libraries alone in a module, run beside their native builds.
function(pagewheel_web_examples)
  add_subdirectory(${PROJECT_SOURCE_DIR}/examples ${PROJECT_BINARY_DIR}/examples)
  get_property(examples DIRECTORY ${PROJECT_SOURCE_DIR}/examples PROPERTY BUILDSYSTEM_TARGETS)
  foreach(example ${examples})
    target_link_options(${example} PRIVATE -sENVIRONMENT=node)
  endforeach()
endfunction()
