# Q_web_service_worker.cmake -- writes a program's service worker once its files are built:
# Q_web_service_worker.js.in filled in with the files to cache and a cache name made of the
# program's name, its version and a hash of the files' contents. Run by the build
# (Q_web_app.cmake):
#   cmake -DTEMPLATE=... -DOUTPUT=... -DDIRECTORY=... -DNAME=... -DVERSION=... -DFILES=a,b -P this
string(REPLACE "," ";" FILES "${FILES}")
set(hashes "")
set(Q_WEB_CACHED_FILES "")
foreach(file IN LISTS FILES)
    file(SHA256 ${DIRECTORY}/${file} hash)
    string(APPEND hashes "${file} ${hash}\n")
    if(NOT Q_WEB_CACHED_FILES STREQUAL "")
        string(APPEND Q_WEB_CACHED_FILES ", ")
    endif()
    string(APPEND Q_WEB_CACHED_FILES "'${file}'")
endforeach()
string(SHA256 files_hash "${hashes}")
string(SUBSTRING ${files_hash} 0 16 files_hash)
set(Q_WEB_CACHE_PREFIX "${NAME}-")
set(Q_WEB_CACHE_NAME "${NAME}-${VERSION}-${files_hash}")
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
