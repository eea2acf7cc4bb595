# The canvas's item lists of UI renderers, and the copy of engine records
# into the backing array of a managed record buffer.
list(APPEND MONO_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/CanvasItemLists.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScriptingRecordBuffer.cpp
)
