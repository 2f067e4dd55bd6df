# The hardening Debian builds its packages with, as dpkg-buildflags gives it
# (fortified functions, stack protector, read-only relocations bound at start,
# format checks), for the program and everything linked into it. The build
# type keeps its own optimisation and debug flags.
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT DPKG_BUILDFLAGS)
  message(STATUS "dpkg-buildflags not found: the program is built without Debian's hardening flags")
  return()
endif()

function(toneloom_buildflags kind out)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all ${DPKG_BUILDFLAGS} --get ${kind}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  list(FILTER flags EXCLUDE REGEX "^(-g|-O[0-9s]?)$")
  set(${out} ${flags} PARENT_SCOPE)
endfunction()

toneloom_buildflags(CPPFLAGS cppflags)
toneloom_buildflags(CXXFLAGS cxxflags)
toneloom_buildflags(LDFLAGS ldflags)
add_compile_options(${cppflags} ${cxxflags})
add_link_options(${ldflags})
