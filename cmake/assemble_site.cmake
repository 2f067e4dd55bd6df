# Copies the screens' folder and core.wasm into the site folder; the screens'
# own tests and build file stay behind.
file(MAKE_DIRECTORY ${DST})
if(EXISTS ${SRC})
  file(COPY ${SRC}/ DESTINATION ${DST}
       PATTERN test EXCLUDE
       PATTERN CMakeLists.txt EXCLUDE)
endif()
file(COPY ${WASM} DESTINATION ${DST})
