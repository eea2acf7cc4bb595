# The video player into GL textures and views, headless, over a clip the
# tests encode; the full-screen movie in the shell run in this process.
velto_test(shell_video_player_tests LABEL shell
    SOURCES ${PROJECT_SOURCE_DIR}/Classes/tests/ShellTestSupport.cpp
            ${PROJECT_SOURCE_DIR}/Host/UIKit/tests/UIKitTestSupport.cpp
            ${PROJECT_SOURCE_DIR}/Host/AVFoundation/tests/TestVideoWriter.cpp
            ${PROJECT_SOURCE_DIR}/Host/AVFoundation/tests/VideoTestSupport.cpp
            ${CMAKE_CURRENT_LIST_DIR}/VideoPlayer_tests.cpp
    DEPENDS velto_shell)
velto_test(shell_movie_tests LABEL shell
    SOURCES ${PROJECT_SOURCE_DIR}/Host/UIKit/tests/UIKitTestSupport.cpp
            ${PROJECT_SOURCE_DIR}/Host/AVFoundation/tests/TestVideoWriter.cpp
            ${CMAKE_CURRENT_LIST_DIR}/FullScreenMovie_tests.cpp
            ${PROJECT_SOURCE_DIR}/Runtime/Mono/tests/ScriptingLeakSuppressions.cpp
    DEPENDS velto_in_process_shell velto_shell host_scenario)
add_dependencies(shell_movie_tests databuild)
target_compile_definitions(shell_movie_tests PRIVATE
    VELTO_DATABUILD="$<TARGET_FILE:databuild>"
    VELTO_INPUT_AXES_FIXTURE="${PROJECT_SOURCE_DIR}/Classes/tests/fixtures/input-axes")
