# Copies the screens' folder, core.wasm and the virtual pedal (pedal.wasm and
# its model list, pedal_models.xml) into the site folder; the screens' own
# tests, build file and folder notes stay behind. Writes switches.js, the build's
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
if(PEDAL_WASM)
  file(COPY ${PEDAL_WASM} DESTINATION ${DST})
  configure_file(${PEDAL_MODELS} ${DST}/pedal_models.xml COPYONLY)
endif()
if(FILES_ENABLED)
  set(files_enabled true)
else()
  set(files_enabled false)
endif()
# OFFLINE: whether the site keeps its files for use without internet; only
# the publishing step, which writes the service worker's list, turns it on.
set(switches "// Written by the build: whether this site offers uploads to the pedal, and\n// whether it keeps its files for use without internet.\nexport const FILES_ENABLED = ${files_enabled};\nexport const OFFLINE = false;\n")
# Rewritten only when it changes, so an unchanged site keeps its file times.
if(EXISTS ${DST}/switches.js)
  file(READ ${DST}/switches.js written)
endif()
if(NOT "${written}" STREQUAL "${switches}")
  file(WRITE ${DST}/switches.js "${switches}")
endif()

# The installed app's icons, drawn from the same picture as the package's.
find_program(RSVG_CONVERT rsvg-convert)
if(RSVG_CONVERT AND EXISTS ${SRC}/assets/icon.svg)
  foreach(size 192 512)
    set(png ${DST}/assets/icon-${size}.png)
    if(NOT EXISTS ${png} OR ${SRC}/assets/icon.svg IS_NEWER_THAN ${png})
      execute_process(COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${SRC}/assets/icon.svg COMMAND_ERROR_IS_FATAL ANY)
    endif()
  endforeach()
endif()
