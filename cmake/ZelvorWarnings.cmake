# Warning flags for the project's own sources only; JUCE's module sources are
# compiled into the same targets and keep JUCE's own settings.

set(ZELVOR_WARNING_FLAGS "")
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    list(APPEND ZELVOR_WARNING_FLAGS -Wall -Wextra)
elseif(MSVC)
    list(APPEND ZELVOR_WARNING_FLAGS /W4)
endif()

# g++ 12 reports false dangling pointers inside JUCE's ListenerList, which every
# file that includes the GUI or processor headers pulls in.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12)
    add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-dangling-pointer>)
endif()

# Applies the warning flags to the listed source files.
function(zelvor_warn_sources)
    set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS "${ZELVOR_WARNING_FLAGS}")
endfunction()
