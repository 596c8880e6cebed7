# Sanitizer and fuzzing builds, each in a build folder of its own.
#
#   -DZELVOR_SANITIZERS=address,undefined   AddressSanitizer and UndefinedBehaviorSanitizer
#   -DZELVOR_SANITIZERS=thread              ThreadSanitizer
#   -DZELVOR_BUILD_FUZZERS=ON               the libFuzzer targets in tests/fuzz (clang only)
#
# The flags go to every target of the build, JUCE's module sources included, so
# that no uninstrumented code shares memory with instrumented code. Every report
# stops the program: undefined behaviour aborts instead of printing and going on.
# Included before JUCE is found, so that JUCE's targets inherit the options.

set(ZELVOR_SANITIZERS "" CACHE STRING "Comma-separated -fsanitize= list for every target; empty for none")
option(ZELVOR_BUILD_FUZZERS "Build the libFuzzer targets in tests/fuzz (needs clang)" OFF)

set(zelvor_instrumentation "")

if(ZELVOR_SANITIZERS)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        message(FATAL_ERROR "ZELVOR_SANITIZERS needs GCC or Clang")
    endif()
    list(APPEND zelvor_instrumentation -fsanitize=${ZELVOR_SANITIZERS})
    add_compile_options(-fno-omit-frame-pointer -fno-sanitize-recover=all)
endif()

if(ZELVOR_BUILD_FUZZERS)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "ZELVOR_BUILD_FUZZERS needs clang (-DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang)")
    endif()
    # Coverage feedback everywhere; libFuzzer's own main is linked only into
    # the fuzz targets.
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

add_compile_options(${zelvor_instrumentation})
add_link_options(${zelvor_instrumentation})
