# Copies the screens' folder and core.wasm into the site folder; the screens'
# own tests, build file and folder notes stay behind. Writes switches.js, the build's
# switches: -DFILES_ENABLED=ON makes a site that offers uploads to the pedal
# (the browser tests build one); the site that ships leaves them off.
file(MAKE_DIRECTORY ${DST})
if(EXISTS ${SRC})
  file(COPY ${SRC}/ DESTINATION ${DST}
       PATTERN test EXCLUDE
       PATTERN CMakeLists.txt EXCLUDE
       PATTERN README.md EXCLUDE)
  # A file that left the screens (moved or deleted) leaves the site too, so
  # that an old build folder serves and packs no stale copy of it.
  get_filename_component(wasm_name ${WASM} NAME)
  file(GLOB_RECURSE built RELATIVE ${DST} ${DST}/*)
  foreach(file ${built})
    if(NOT EXISTS ${SRC}/${file} AND NOT file STREQUAL wasm_name AND NOT file STREQUAL "switches.js")
      file(REMOVE ${DST}/${file})
    endif()
  endforeach()
endif()
file(COPY ${WASM} DESTINATION ${DST})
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
