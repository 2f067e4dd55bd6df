# The conversation and the controller: one list for the native and the wasm builds.
file(GLOB SESSION_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/src/*.cpp)
