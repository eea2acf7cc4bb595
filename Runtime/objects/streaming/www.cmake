# Downloads: the WWW base with its web-stream coupling, the cached download
# and the download-time estimate. The platform download is velto_platform_www.
list(APPEND OBJECTS_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/WWW.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WWWCached.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WWWUrl.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DownloadTimeEstimate.cpp)
