# Asset bundles: the bundle object, opening bundles from streams, memory,
# files and the download cache, their asset loads and their unloading.
foreach(source AssetBundle AssetBundleFileDirectory AssetBundleLoading AssetBundleFileLoading AssetBundleAssetLoading
               AssetBundleCreateRequest AsyncCachedVeltoWebStream AssetBundleUnload)
    list(APPEND OBJECTS_SOURCES ${CMAKE_CURRENT_LIST_DIR}/${source}.cpp)
endforeach()
