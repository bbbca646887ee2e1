# Writes the service worker with the SHA-256 of each of the site's other files, and a cache name
# made from them all, so that it changes whenever they do; esbuild then bundles what it imports.
#   cmake -DTEMPLATE=sw.js.in -DOUTPUT=site/sw.js -DSITE=site -DFILES="a;b;c" \
#         -P stamp_service_worker.cmake
set(digests "")
set(contents "")
foreach(file IN LISTS FILES)
  file(SHA256 ${SITE}/${file} one_hash)
  string(APPEND contents "${one_hash}")
  if(NOT digests STREQUAL "")
    string(APPEND digests ",\n")
  endif()
  string(APPEND digests "  \"${file}\": \"${one_hash}\"")
endforeach()
set(DIGESTS "{\n${digests}\n}")
string(SHA256 site_hash "${contents}")
string(SUBSTRING ${site_hash} 0 16 SITE_HASH)
# The body reader that the worker shares with the page, imported by its path for the bundling.
set(BODY_MODULE ${CMAKE_CURRENT_LIST_DIR}/page/body.js)
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
