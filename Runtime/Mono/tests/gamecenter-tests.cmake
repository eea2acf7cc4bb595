# The social platform and the game's Game Center plug-in as scripts use
# them, on a running player over the three-level build.
velto_test(scripting_gamecenter_tests LABEL scripting OWN_MAIN
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/GameCenterScripts_tests.cpp ${CMAKE_CURRENT_LIST_DIR}/ScriptingLeakSuppressions.cpp
    DEPENDS velto_mono_test_support velto_platform_player velto_gamecenter_plugin)
target_sources(scripting_gamecenter_tests PRIVATE ${PROJECT_SOURCE_DIR}/Libraries/GameCenterEntryPoints.cpp)
target_compile_definitions(scripting_gamecenter_tests PRIVATE
    VELTO_THREE_LEVELS_DATA_DIR="${CMAKE_BINARY_DIR}/Runtime/player/levels/tests/three-levels/Data")
add_dependencies(scripting_gamecenter_tests three_levels_data VeltoEngine)
