# Copies the screens' folder and core.wasm into the site folder.
file(MAKE_DIRECTORY ${DST})
if(EXISTS ${SRC})
  file(COPY ${SRC}/ DESTINATION ${DST})
endif()
file(COPY ${WASM} DESTINATION ${DST})
