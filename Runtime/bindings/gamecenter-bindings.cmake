# The internal calls of the Game Center social platform and its managed answers.
list(APPEND MONO_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/VeltoEngineGameCenterPlatform.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VeltoEngineGameCenterAnswers.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VeltoEngineGcLeaderboard.cpp
)
# velto_mono is made after the fragments are read.
cmake_language(DEFER CALL target_link_libraries velto_mono PUBLIC velto_platform_gamecenter)
