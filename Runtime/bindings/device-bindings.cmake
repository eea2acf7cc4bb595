# The internal calls of the scripts' device classes (Handheld, iPhoneUtils,
# TouchScreenKeyboard, iPhoneKeyboard, iPhone, iPhoneInput, iPhoneSettings),
# the shell's device services they reach, the handle table of native
# objects held by scripts, and the managed side of the application events.
list(APPEND MONO_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ScriptDeviceServices.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScriptApplicationEvents.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScriptMovieRequest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScriptKeyboardRecords.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScriptKeyboardCalls.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VeltoEngineHandheld.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VeltoEngineiPhoneUtils.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VeltoEngineTouchScreenKeyboard.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VeltoEngineiPhoneKeyboard.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VeltoEngineiPhone.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VeltoEngineiPhoneInput.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VeltoEngineiPhoneSettings.cpp
)
