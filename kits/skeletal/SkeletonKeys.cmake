# sinew_skeleton_keys(<output>): generates the reader's key constants at
# <output> from skeleton-keys.json, the one table of document words.
function(sinew_skeleton_keys output)
    set(dir ${PROJECT_SOURCE_DIR}/kits/skeletal)
    add_custom_command(OUTPUT ${output}
        COMMAND ${VELTO_PYTHON} ${dir}/make_skeleton_keys.py ${dir}/skeleton-keys.json ${output}
        DEPENDS ${dir}/make_skeleton_keys.py ${dir}/skeleton-keys.json
        COMMENT "Generating the skeleton document keys"
        VERBATIM)
endfunction()

set(SINEW_KEYS_SOURCE ${CMAKE_CURRENT_BINARY_DIR}/skeletal/Core/SkeletonKeys.cs)
sinew_skeleton_keys(${SINEW_KEYS_SOURCE})
