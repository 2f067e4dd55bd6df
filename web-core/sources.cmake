# The core's byte-buffer interface: one list for the native and the wasm builds.
file(GLOB WEB_CORE_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/src/*.cpp)
