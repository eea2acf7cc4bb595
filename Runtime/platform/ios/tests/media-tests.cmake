# The hardware statistics report against a loopback server, and the web
# page with the URL opening, each over the engine's managers.
set(VELTO_MEDIA_TEST_MAIN
    ${PROJECT_SOURCE_DIR}/Runtime/player/managers/tests/PlayerManagersTestMain.cpp
    ${PROJECT_SOURCE_DIR}/Runtime/objects/model/tests/ObjectTestSupport.cpp
    ${PROJECT_SOURCE_DIR}/Runtime/objects/streaming/tests/SerializedLayoutTestSupport.cpp)
find_package(nlohmann_json REQUIRED)
velto_test(platform_hardware_report_tests LABEL platform OWN_MAIN
    SOURCES ${VELTO_MEDIA_TEST_MAIN} ${PROJECT_SOURCE_DIR}/Classes/Velto/tests/WWWTestSupport.cpp
            ${CMAKE_CURRENT_LIST_DIR}/HardwareReport_tests.cpp
    DEPENDS velto_platform_media velto_platform_www nlohmann_json::nlohmann_json)
target_compile_definitions(platform_hardware_report_tests PRIVATE VELTO_PYTHON="${VELTO_PYTHON}"
    VELTO_WWW_TEST_SCRIPTS="${PROJECT_SOURCE_DIR}/Classes/Velto/tests")
velto_test(platform_webview_tests LABEL platform OWN_MAIN
    SOURCES ${VELTO_MEDIA_TEST_MAIN} ${PROJECT_SOURCE_DIR}/Host/UIKit/tests/UIKitTestSupport.cpp
            ${CMAKE_CURRENT_LIST_DIR}/WebViewController_tests.cpp
    DEPENDS velto_platform_media)
