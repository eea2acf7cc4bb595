# Preloading: asynchronous operations, the preload manager and its operations.
foreach(source AsyncOperation PreloadManagerOperation PreloadManagerHooks PreloadManager PreloadLevelOperation
               UnloadUnusedAssetsOperation LoadResourceAsync)
    list(APPEND OBJECTS_SOURCES ${CMAKE_CURRENT_LIST_DIR}/${source}.cpp)
endforeach()
