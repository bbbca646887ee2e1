# Writes the service worker with a cache name made from the contents of the site's other files.
#   cmake -DTEMPLATE=sw.js.in -DOUTPUT=site/sw.js -DFILES="a;b;c" -P stamp_service_worker.cmake
set(contents "")
foreach(file IN LISTS FILES)
  file(SHA256 ${file} one_hash)
  string(APPEND contents "${one_hash}")
endforeach()
string(SHA256 site_hash "${contents}")
string(SUBSTRING ${site_hash} 0 16 SITE_HASH)
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
