# Copies the screens' folder, core.wasm and the virtual pedal (pedal.wasm and
# its model list, pedal_models.xml) into the site folder; the screens' own
# tests and build file stay behind. Writes switches.js, the build's
# switches: -DFILES_ENABLED=ON makes a site that offers uploads to the pedal
# (the browser tests build one); the site that ships leaves them off.
file(MAKE_DIRECTORY ${DST})
if(EXISTS ${SRC})
  file(COPY ${SRC}/ DESTINATION ${DST}
       PATTERN test EXCLUDE
       PATTERN CMakeLists.txt EXCLUDE)
endif()
file(COPY ${WASM} DESTINATION ${DST})
if(PEDAL_WASM)
  file(COPY ${PEDAL_WASM} DESTINATION ${DST})
  configure_file(${PEDAL_MODELS} ${DST}/pedal_models.xml COPYONLY)
endif()
if(FILES_ENABLED)
  set(files_enabled true)
else()
  set(files_enabled false)
endif()
set(switches "// Written by the build: whether this site offers uploads to the pedal.\nexport const FILES_ENABLED = ${files_enabled};\n")
# Rewritten only when it changes, so an unchanged site keeps its file times.
if(EXISTS ${DST}/switches.js)
  file(READ ${DST}/switches.js written)
endif()
if(NOT "${written}" STREQUAL "${switches}")
  file(WRITE ${DST}/switches.js "${switches}")
endif()
