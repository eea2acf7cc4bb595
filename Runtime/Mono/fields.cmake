# The serialized fields of scripts: field selection and the compiled command
# lists per script class, and their execution for every transfer kind.
list(APPEND MONO_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ScriptFieldCommands.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScriptFieldDataMeasure.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScriptFieldTransfer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScriptFieldValues.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SerializationCommandBuilder.cpp
)
