# Downloads, against the loopback server of the platform download's tests.
find_package(nlohmann_json REQUIRED)
velto_test(objects_www_tests LABEL objects OWN_MAIN
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/BundleTestMain.cpp ${CMAKE_CURRENT_LIST_DIR}/BundleTestSupport.cpp
            ${CMAKE_CURRENT_LIST_DIR}/../../serialize/tests/PersistentTestSupport.cpp
            ${PROJECT_SOURCE_DIR}/Classes/Velto/tests/WWWTestSupport.cpp
            ${CMAKE_CURRENT_LIST_DIR}/WWW_tests.cpp
    DEPENDS velto_objects velto_platform_www nlohmann_json::nlohmann_json velto_container_test_support
            velto_serialized_file_test_writer)
target_compile_definitions(objects_www_tests PRIVATE VELTO_PYTHON="${VELTO_PYTHON}"
    VELTO_WWW_TEST_SCRIPTS="${PROJECT_SOURCE_DIR}/Classes/Velto/tests")
