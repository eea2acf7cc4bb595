# Web requests, forms and the download cache as scripts use them, on a
# running player over the script-resources Data folder and bundle, against
# the loopback server of the download tests. URL escaping is compared with
# Python's urllib.parse (url_oracle.py), multipart bodies with the email
# package (the server's /form check).
find_package(nlohmann_json REQUIRED)
velto_test(scripting_web_tests LABEL scripting OWN_MAIN
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/ScriptWeb_tests.cpp ${CMAKE_CURRENT_LIST_DIR}/ScriptingLeakSuppressions.cpp
        ${CMAKE_CURRENT_LIST_DIR}/ScriptingTestPlayer.cpp
        ${PROJECT_SOURCE_DIR}/Classes/Velto/tests/WWWTestSupport.cpp
        ${PROJECT_SOURCE_DIR}/Runtime/player/loop/tests/ChildProcess.cpp
    DEPENDS velto_mono_test_support velto_platform_player velto_platform_www nlohmann_json::nlohmann_json)
target_compile_definitions(scripting_web_tests PRIVATE
    VELTO_SCRIPT_RESOURCES_DIR="${SCRIPT_RESOURCES_OUTPUT_DIR}"
    VELTO_WEB_SCRIPT="${CMAKE_CURRENT_LIST_DIR}/WebScripts/WebProbe.cs"
    VELTO_URL_ORACLE="${CMAKE_CURRENT_LIST_DIR}/url_oracle.py"
    VELTO_PYTHON="${VELTO_PYTHON}"
    VELTO_WWW_TEST_SCRIPTS="${PROJECT_SOURCE_DIR}/Classes/Velto/tests")
add_dependencies(scripting_web_tests script_resources_data VeltoEngine)
