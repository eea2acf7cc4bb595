# The shell's on-screen keyboard, splash screen, activity indicator and
# orientation helpers, with the engine's keyboard record they serve.
velto_module(velto_shell_ui
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/OrientationSupport.cpp
        ${CMAKE_CURRENT_LIST_DIR}/ShellMainView.cpp
        ${CMAKE_CURRENT_LIST_DIR}/SplashScreenOrientations.cpp
        ${CMAKE_CURRENT_LIST_DIR}/SplashScreenLaunchImage.cpp
        ${CMAKE_CURRENT_LIST_DIR}/SplashScreen.cpp
        ${CMAKE_CURRENT_LIST_DIR}/SplashScreenController.cpp
        ${CMAKE_CURRENT_LIST_DIR}/ActivityIndicator.cpp
        ${CMAKE_CURRENT_LIST_DIR}/Keyboard.cpp
        ${CMAKE_CURRENT_LIST_DIR}/KeyboardFunctions.cpp
        ${PROJECT_SOURCE_DIR}/Runtime/platform/ios/NativeTouchKeyboard.cpp
    DEPENDS host_uikit velto_platform_player velto_platform velto_core)
# The application delegate's game view, the main display and the frame
# driver's controller answers; velto_shell links this library in turn.
target_link_libraries(velto_shell_ui PUBLIC velto_shell)
add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/tests ${CMAKE_CURRENT_BINARY_DIR}/UI/tests)
