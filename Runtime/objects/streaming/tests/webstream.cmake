# Web stream tests: the container header, directory and CRC; the readers; the
# stream with its worker; the disk-cache readers writing into a sandboxed cache.
velto_test(objects_webstream_tests LABEL objects OWN_MAIN
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/../../model/tests/ObjectTestMain.cpp
        ${CMAKE_CURRENT_LIST_DIR}/../../model/tests/ObjectTestSupport.cpp
        ${CMAKE_CURRENT_LIST_DIR}/../../serialize/tests/PersistentTestSupport.cpp
        ${CMAKE_CURRENT_LIST_DIR}/TestScratchFolder.cpp
        ${CMAKE_CURRENT_LIST_DIR}/CacheTestSupport.cpp
        ${CMAKE_CURRENT_LIST_DIR}/WebStreamTestSupport.cpp
        ${CMAKE_CURRENT_LIST_DIR}/WebStreamHeader_tests.cpp
        ${CMAKE_CURRENT_LIST_DIR}/FileStream_tests.cpp
        ${CMAKE_CURRENT_LIST_DIR}/VeltoWebStream_tests.cpp
        ${CMAKE_CURRENT_LIST_DIR}/WebStreamDiskCache_tests.cpp
    DEPENDS velto_objects velto_container_test_support)
