# Web stream tests: the container header, directory and CRC; the readers; the
# stream with its worker; the disk-cache readers writing into a sandboxed cache.
velto_test(objects_webstream_tests LABEL objects OWN_MAIN
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/../../model/tests/ObjectTestMain.cpp
        ${CMAKE_CURRENT_LIST_DIR}/../../model/tests/ObjectTestSupport.cpp
        ${CMAKE_CURRENT_LIST_DIR}/../../serialize/tests/PersistentTestSupport.cpp
        ${CMAKE_CURRENT_LIST_DIR}/CacheTestSupport.cpp
        ${CMAKE_CURRENT_LIST_DIR}/WebStreamTestSupport.cpp
        ${CMAKE_CURRENT_LIST_DIR}/WebStreamHeader_tests.cpp
        ${CMAKE_CURRENT_LIST_DIR}/FileStream_tests.cpp
        ${CMAKE_CURRENT_LIST_DIR}/VeltoWebStream_tests.cpp
        ${CMAKE_CURRENT_LIST_DIR}/WebStreamDiskCache_tests.cpp
    DEPENDS velto_objects)
# The system interpreter first: a version manager's shim in front of it costs
# a second or more per container.
find_program(VELTO_WEBSTREAM_TEST_PYTHON NAMES python3 HINTS /usr/bin)
if(NOT VELTO_WEBSTREAM_TEST_PYTHON)
    set(VELTO_WEBSTREAM_TEST_PYTHON python3)
endif()
target_compile_definitions(objects_webstream_tests PRIVATE VELTO_TEST_SCRIPTS="${CMAKE_CURRENT_LIST_DIR}"
    VELTO_TEST_PYTHON="${VELTO_WEBSTREAM_TEST_PYTHON}")
