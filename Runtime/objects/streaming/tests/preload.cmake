velto_test(objects_preload_tests LABEL objects OWN_MAIN
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/PreloadTestMain.cpp ${CMAKE_CURRENT_LIST_DIR}/PreloadTestSupport.cpp
            ${CMAKE_CURRENT_LIST_DIR}/../../serialize/tests/PersistentTestSupport.cpp
            ${CMAKE_CURRENT_LIST_DIR}/AsyncOperation_tests.cpp ${CMAKE_CURRENT_LIST_DIR}/PreloadManager_tests.cpp
            ${CMAKE_CURRENT_LIST_DIR}/PreloadLevelOperation_tests.cpp
    DEPENDS velto_objects velto_serialized_file_test_writer)
target_link_libraries(objects_preload_tests PRIVATE ${CMAKE_DL_LIBS})
