velto_test(objects_cache_tests LABEL objects OWN_MAIN
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/../../model/tests/ObjectTestMain.cpp
        ${CMAKE_CURRENT_LIST_DIR}/../../model/tests/ObjectTestSupport.cpp
        ${CMAKE_CURRENT_LIST_DIR}/TestScratchFolder.cpp
        ${CMAKE_CURRENT_LIST_DIR}/CacheTestSupport.cpp
        ${CMAKE_CURRENT_LIST_DIR}/CacheFiles_tests.cpp
        ${CMAKE_CURRENT_LIST_DIR}/DownloadCache_tests.cpp
    DEPENDS velto_objects)
