# Helpers for the test programs.

# zelvor_add_test_suite(<folder>): every .cpp in tests/<folder> becomes one
# GoogleTest program, zelvor_<folder>_tests, linked against the shared code.
# Each program replaces the global operator new and delete with the counting
# ones of tests/support/AllocationCounter. Suites whose processors use the
# user's preset folders take the lock "user_presets": CTest runs every test in
# a process of its own, and they all share one HOME.
function(zelvor_add_test_suite folder)
    cmake_parse_arguments(SUITE "USES_USER_PRESETS" "" "" ${ARGN})
    set(lock "")
    if(SUITE_USES_USER_PRESETS)
        set(lock RESOURCE_LOCK user_presets)
    endif()

    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp")
    set(target zelvor_${folder}_tests)
    set(support "${CMAKE_CURRENT_SOURCE_DIR}/support/AllocationCounter.cpp")
    add_executable(${target} ${sources} ${support} "${CMAKE_CURRENT_SOURCE_DIR}/support/TestMain.cpp")
    zelvor_warn_sources(${sources} ${support})
    target_include_directories(${target} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
    target_link_libraries(${target} PRIVATE ZelvorPlateHeaders GTest::gtest)
    target_compile_definitions(${target} PRIVATE
        ZELVOR_TEST_OUTPUT_DIR="${CMAKE_BINARY_DIR}/test-output")
    gtest_discover_tests(${target}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        PROPERTIES LABELS ${folder} ${lock})
endfunction()
