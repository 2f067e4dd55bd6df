# One screenshot for the package: the one this build's test run took, else
# the copy kept in the sources.
#   cmake -DTAKEN=<png> -DKEPT=<png> -DOUT=<png> -P screenshot.cmake
if(EXISTS ${TAKEN})
  set(from ${TAKEN})
else()
  set(from ${KEPT})
endif()
get_filename_component(folder ${OUT} DIRECTORY)
file(MAKE_DIRECTORY ${folder})
file(COPY_FILE ${from} ${OUT} ONLY_IF_DIFFERENT)
