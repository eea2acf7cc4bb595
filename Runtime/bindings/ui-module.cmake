# The UI module: the canvas's classes and their registration.
list(APPEND MONO_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ui/UIModule.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ui/UIRenderer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ui/Canvas.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ui/RectTransform.cpp
)
