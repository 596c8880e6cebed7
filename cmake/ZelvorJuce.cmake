# Locates JUCE: an installed package (Debian's juce-modules-source, or any
# `cmake --install` of JUCE) by default, or a JUCE source checkout given with
# -DZELVOR_JUCE_DIR=/path/to/JUCE (the usual route on Windows and macOS).

set(ZELVOR_JUCE_DIR "" CACHE PATH "Path to a JUCE source checkout; empty to use an installed JUCE package")

if(ZELVOR_JUCE_DIR)
    add_subdirectory("${ZELVOR_JUCE_DIR}" "${CMAKE_BINARY_DIR}/JUCE" EXCLUDE_FROM_ALL)
else()
    find_package(JUCE 7.0.5 CONFIG REQUIRED)
endif()
