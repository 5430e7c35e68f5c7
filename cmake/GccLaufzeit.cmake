# GCC's runtime as DLLs, from the cross compiler's own folders: what a Windows program built here
# imports besides Qt, to be put beside it.
function(kapsolin_gcc_laufzeit ergebnis)
    set(dateien)
    foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
        execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                        OUTPUT_VARIABLE pfad OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(NOT IS_ABSOLUTE "${pfad}" OR NOT EXISTS "${pfad}")
            message(FATAL_ERROR "${dll} is not where ${CMAKE_CXX_COMPILER} keeps its runtime")
        endif()
        file(REAL_PATH "${pfad}" pfad)
        list(APPEND dateien "${pfad}")
    endforeach()
    set(${ergebnis} ${dateien} PARENT_SCOPE)
endfunction()
