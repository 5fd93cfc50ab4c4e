# cmake -DRENDER=engine_render -DRENDER_SSE2=engine_render_sse2 -DCASES=TEXT -P CompareReadKernels.cmake
#
# Renders the cases whose name contains TEXT with the plug-in's choice of the
# read kernel's build (AVX2 here) and with the SSE2 build, and fails unless
# each ran the build it is meant to and both give the same hash for every case.

# Runs a render; sets <prefix>_hashes to its lines and <prefix>_kernel to the
# build it says it ran.
function(render prefix program)
    execute_process(COMMAND ${program} --only ${CASES}
                    OUTPUT_VARIABLE hashes ERROR_VARIABLE errors RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${program} failed (${result}):\n${errors}")
    endif()
    if(NOT errors MATCHES "read kernel: ([a-z0-9]+)")
        message(FATAL_ERROR "${program} did not say which build of the read kernel it ran:\n${errors}")
    endif()
    string(STRIP "${hashes}" hashes)
    string(REPLACE "\n" ";" hashes "${hashes}")
    set(${prefix}_hashes "${hashes}" PARENT_SCOPE)
    set(${prefix}_kernel "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

render(sse2 ${RENDER_SSE2})
if(NOT sse2_kernel STREQUAL "sse2")
    message(FATAL_ERROR "engine_render_sse2 ran the ${sse2_kernel} build of the read kernel, not the SSE2 build")
endif()

render(plugin ${RENDER})
if(plugin_kernel STREQUAL "sse2")
    message("no AVX2 build to compare: the plug-in runs the SSE2 build on this processor")
    return()
elseif(NOT plugin_kernel STREQUAL "avx2")
    message(FATAL_ERROR "engine_render ran the ${plugin_kernel} build of the read kernel, not the AVX2 build")
endif()

list(LENGTH plugin_hashes numCases)
if(numCases EQUAL 0 OR NOT plugin_hashes STREQUAL sse2_hashes)
    set(report "")
    foreach(line IN ZIP_LISTS plugin_hashes sse2_hashes)
        if(NOT line_0 STREQUAL line_1)
            string(APPEND report "\n  AVX2: ${line_0}\n  SSE2: ${line_1}")
        endif()
    endforeach()
    message(FATAL_ERROR "The builds of the read kernel part for cases containing '${CASES}' (${numCases} rendered):${report}")
endif()

message("${numCases} cases containing '${CASES}': the same bytes with the AVX2 and the SSE2 build")
