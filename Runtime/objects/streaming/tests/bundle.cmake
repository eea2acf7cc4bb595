velto_test(objects_bundle_tests LABEL objects OWN_MAIN
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/BundleTestMain.cpp ${CMAKE_CURRENT_LIST_DIR}/BundleTestSupport.cpp
            ${CMAKE_CURRENT_LIST_DIR}/../../serialize/tests/PersistentTestSupport.cpp
            ${CMAKE_CURRENT_LIST_DIR}/SerializedLayoutTestSupport.cpp
            ${CMAKE_CURRENT_LIST_DIR}/AssetBundle_tests.cpp ${CMAKE_CURRENT_LIST_DIR}/AssetBundleLoading_tests.cpp
            ${CMAKE_CURRENT_LIST_DIR}/AssetBundleFile_tests.cpp ${CMAKE_CURRENT_LIST_DIR}/AssetBundleAssets_tests.cpp
            ${CMAKE_CURRENT_LIST_DIR}/AsyncCachedBundle_tests.cpp
    DEPENDS velto_objects velto_container_test_support velto_serialized_file_test_writer)
