# Ads and movies from a script in the real shell run in this process, over a
# scene the data builder makes from fixtures/ad-scene.
velto_test(shell_script_ads_tests LABEL shell
    SOURCES ${PROJECT_SOURCE_DIR}/Host/UIKit/tests/UIKitTestSupport.cpp
            ${PROJECT_SOURCE_DIR}/Host/AVFoundation/tests/TestVideoWriter.cpp
            ${CMAKE_CURRENT_LIST_DIR}/ScriptAds_tests.cpp
            ${PROJECT_SOURCE_DIR}/Classes/tests/ProcessRun.cpp
            ${PROJECT_SOURCE_DIR}/Runtime/Mono/tests/ScriptingLeakSuppressions.cpp
    DEPENDS velto_in_process_shell velto_shell host_scenario)
add_dependencies(shell_script_ads_tests databuild VeltoEngine)
target_compile_definitions(shell_script_ads_tests PRIVATE
    VELTO_DATABUILD="$<TARGET_FILE:databuild>" VELTO_MCS="${VELTO_MCS}" VELTO_MANAGED_DIR="${VELTO_MANAGED_DIR}"
    VELTO_AD_SCENE_FIXTURE="${CMAKE_CURRENT_LIST_DIR}/fixtures/ad-scene")
