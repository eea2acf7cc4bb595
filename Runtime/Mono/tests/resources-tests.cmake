# Resources, asset bundles and script objects as scripts use them, on a
# running player over a Data folder and a "VeltoRaw" bundle the data builder
# makes from the fixtures in DataBuilder/tests/fixtures (one start per process).
set(SCRIPT_RESOURCES_SOURCES_DIR ${PROJECT_SOURCE_DIR}/DataBuilder/tests/fixtures/script-resources)
set(SCRIPT_BUNDLE_SOURCES_DIR ${PROJECT_SOURCE_DIR}/DataBuilder/tests/fixtures/script-bundle)
set(SCRIPT_RESOURCES_OUTPUT_DIR ${CMAKE_CURRENT_BINARY_DIR}/script-resources)
file(GLOB SCRIPT_RESOURCES_SOURCES CONFIGURE_DEPENDS ${SCRIPT_RESOURCES_SOURCES_DIR}/*.json)
file(GLOB SCRIPT_BUNDLE_SOURCES CONFIGURE_DEPENDS ${SCRIPT_BUNDLE_SOURCES_DIR}/*.json)
add_custom_command(
    OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/script-resources.stamp
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${SCRIPT_RESOURCES_OUTPUT_DIR}
    COMMAND databuild ${SCRIPT_RESOURCES_SOURCES_DIR} ${SCRIPT_RESOURCES_OUTPUT_DIR}/Data
    COMMAND databuild_bundle ${SCRIPT_BUNDLE_SOURCES_DIR} ${SCRIPT_RESOURCES_OUTPUT_DIR}/scriptbundle.velto3d
    COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_CURRENT_BINARY_DIR}/script-resources.stamp
    DEPENDS databuild databuild_bundle ${SCRIPT_RESOURCES_SOURCES} ${SCRIPT_BUNDLE_SOURCES}
    COMMENT "Building the script resources test data and bundle"
    VERBATIM)
add_custom_target(script_resources_data DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/script-resources.stamp)

velto_test(scripting_resources_tests LABEL scripting OWN_MAIN
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/ScriptResources_tests.cpp ${CMAKE_CURRENT_LIST_DIR}/ScriptingLeakSuppressions.cpp
        ${CMAKE_CURRENT_LIST_DIR}/ScriptingTestPlayer.cpp
    DEPENDS velto_mono_test_support velto_platform_player velto_databuild)
target_compile_definitions(scripting_resources_tests PRIVATE
    VELTO_SCRIPT_RESOURCES_DIR="${SCRIPT_RESOURCES_OUTPUT_DIR}")
add_dependencies(scripting_resources_tests script_resources_data VeltoEngine)
