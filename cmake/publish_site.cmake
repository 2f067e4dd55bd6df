# The site for a web host: the built site (the screens, core.wasm, fonts),
# the content-security policy as a meta element in its page (a static host
# sends no headers of ours), and the published downloads with the Linux
# package beside them, listed in downloads/latest.json for the landing page;
# each file with its brotli and gzip forms beside it (.br, .gz). The
# package's screenshots go under screenshots/, where its metainfo says they
# are.
#   cmake -DSITE=<built site> -DDST=<folder> -DDEB=<package> -DVERSION=<x.y.z>
#         [-DSCREENSHOTS=<folder>] -P publish_site.cmake
foreach(name SITE DST DEB VERSION)
  if(NOT ${name})
    message(FATAL_ERROR "publish_site: -D${name}=... is needed")
  endif()
endforeach()
if(NOT EXISTS ${SITE}/index.html OR NOT EXISTS ${SITE}/core.wasm)
  message(FATAL_ERROR "publish_site: ${SITE} is not a built site")
endif()

# As strict as the desktop shell's and the dev server's: scripts only from
# the site, WebAssembly under 'wasm-unsafe-eval', connections to the site only.
set(policy "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self' 'unsafe-inline'; img-src 'self' data:; connect-src 'self'")

file(REMOVE_RECURSE ${DST})
file(COPY ${SITE}/ DESTINATION ${DST})

file(READ ${DST}/index.html page)
set(charset "<meta charset=\"utf-8\">")
string(FIND "${page}" "${charset}" at)
if(at LESS 0)
  message(FATAL_ERROR "publish_site: index.html has no ${charset} to put the policy after")
endif()
string(REPLACE "${charset}" "${charset}\n<meta http-equiv=\"Content-Security-Policy\" content=\"${policy}\">" page "${page}")
file(WRITE ${DST}/index.html "${page}")

# Every file of the site goes into the service worker's list, under a
# version made from their contents, so that each build is cached whole and
# apart from the others; the downloads stay with the web host.
file(READ ${DST}/switches.js switches)
string(REPLACE "export const OFFLINE = false;" "export const OFFLINE = true;" switches "${switches}")
file(WRITE ${DST}/switches.js "${switches}")
file(GLOB_RECURSE site_files RELATIVE ${DST} ${DST}/*)
list(REMOVE_ITEM site_files offline_worker.js)
list(FILTER site_files EXCLUDE REGEX "^downloads/")
list(SORT site_files)
set(sums "")
set(listed "")
foreach(f ${site_files})
  file(SHA256 ${DST}/${f} sum)
  string(APPEND sums "${f} ${sum}\n")
  string(APPEND listed "'${f}', ")
endforeach()
string(SHA256 version "${sums}")
string(SUBSTRING ${version} 0 16 version)
file(READ ${DST}/offline_worker.js worker)
set(unstamped "const BUILD = { version: '', files: [] };")
string(FIND "${worker}" "${unstamped}" at)
if(at LESS 0)
  message(FATAL_ERROR "publish_site: offline_worker.js has no BUILD line to stamp")
endif()
string(REPLACE "${unstamped}" "const BUILD = { version: '${version}', files: [${listed}] };" worker "${worker}")
file(WRITE ${DST}/offline_worker.js "${worker}")

get_filename_component(deb_name ${DEB} NAME)
file(COPY ${DEB} DESTINATION ${DST}/downloads)
file(WRITE ${DST}/downloads/latest.json
"{
  \"linux\": {
    \"name\": \"${deb_name}\",
    \"version\": \"${VERSION}\",
    \"about\": \"Debian 12 · ${VERSION}\"
  }
}
")
if(SCREENSHOTS)
  file(COPY ${SCREENSHOTS}/ DESTINATION ${DST}/screenshots)
endif()
# Hosts that serve stored forms find them beside each file.
find_program(NODE node REQUIRED)
get_filename_component(root ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)
execute_process(COMMAND ${NODE} ${root}/scripts/precompress.mjs ${DST} COMMAND_ERROR_IS_FATAL ANY OUTPUT_QUIET)
message(STATUS "publish_site: ${DST}")
