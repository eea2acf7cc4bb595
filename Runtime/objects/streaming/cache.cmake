# The download cache: paths and folder names, info files, the caches and
# their manager.
list(APPEND OBJECTS_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/Sha1Hex.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CachePaths.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CacheInfoFiles.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DownloadCache.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CachingManager.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CacheIndex.cpp)
