# The plug-in target. juce_add_plugin makes the shared-code static library
# `ZelvorPlate`, which holds all of the project's own code, and one wrapper
# target per format.

juce_add_plugin(ZelvorPlate
    PRODUCT_NAME "Zelvor Plate"
    COMPANY_NAME "Vantrel Effects"
    COMPANY_WEBSITE "https://www.vantrel-effects.com"
    COMPANY_EMAIL ""
    BUNDLE_ID com.VantrelEffects.ZelvorPlate
    VERSION ${PROJECT_VERSION}
    PLUGIN_MANUFACTURER_CODE Vntr
    PLUGIN_CODE zlqt
    FORMATS VST3
    VST3_CATEGORIES Fx
    IS_SYNTH FALSE
    NEEDS_MIDI_INPUT FALSE
    NEEDS_MIDI_OUTPUT FALSE
    IS_MIDI_EFFECT FALSE
    EDITOR_WANTS_KEYBOARD_FOCUS FALSE
    COPY_PLUGIN_AFTER_BUILD FALSE)

# New files in these folders join the build at the next configure.
file(GLOB_RECURSE ZELVOR_SOURCES CONFIGURE_DEPENDS
    "${PROJECT_SOURCE_DIR}/engine/*.cpp"
    "${PROJECT_SOURCE_DIR}/processor/*.cpp"
    "${PROJECT_SOURCE_DIR}/editor/*.cpp")
file(GLOB_RECURSE ZELVOR_HEADERS CONFIGURE_DEPENDS
    "${PROJECT_SOURCE_DIR}/engine/*.h"
    "${PROJECT_SOURCE_DIR}/processor/*.h"
    "${PROJECT_SOURCE_DIR}/editor/*.h")
# The VST3 entry point belongs to the VST3 module only (below).
list(FILTER ZELVOR_SOURCES EXCLUDE REGEX "/processor/vst3/")

target_sources(ZelvorPlate PRIVATE ${ZELVOR_SOURCES} ${ZELVOR_HEADERS})
zelvor_warn_sources(${ZELVOR_SOURCES})

target_include_directories(ZelvorPlate PUBLIC "${PROJECT_SOURCE_DIR}")

target_compile_definitions(ZelvorPlate
    PUBLIC
        JUCE_USE_FLAC=0
        JUCE_USE_OGGVORBIS=0
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=0
        JUCE_VST3_CAN_REPLACE_VST2=0
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_REPORT_APP_USAGE=0)

# The DSP is pinned to the order of operations written in the code: a fused
# multiply-add would change its results (GCC and Clang contract by default
# where the target has FMA; MSVC's /fp:precise does not).
target_compile_options(ZelvorPlate PUBLIC $<$<CXX_COMPILER_ID:GNU,Clang,AppleClang>:-ffp-contract=off>)

target_link_libraries(ZelvorPlate
    PRIVATE
        ZelvorResources
        juce::juce_audio_processors
        juce::juce_audio_formats
        juce::juce_dsp
        juce::juce_gui_basics
    PUBLIC
        juce::juce_recommended_config_flags)

# Consumers that link the shared code (tests, benchmarks, the AAX module) see
# JUCE's headers and settings without compiling JUCE's modules a second time.
add_library(ZelvorPlateHeaders INTERFACE)
target_link_libraries(ZelvorPlateHeaders INTERFACE ZelvorPlate ZelvorResources)
target_compile_definitions(ZelvorPlateHeaders INTERFACE $<TARGET_PROPERTY:ZelvorPlate,COMPILE_DEFINITIONS>)
target_include_directories(ZelvorPlateHeaders INTERFACE $<TARGET_PROPERTY:ZelvorPlate,INCLUDE_DIRECTORIES>)

get_target_property(ZELVOR_VST3_BUNDLE ZelvorPlate_VST3 JUCE_PLUGIN_ARTEFACT_FILE)
install(DIRECTORY "${ZELVOR_VST3_BUNDLE}" DESTINATION "." USE_SOURCE_PERMISSIONS COMPONENT vst3)

# The VST3 entry point: JUCE's VST3 client is compiled inside our factory layer,
# which adds the plug-in compatibility class to JUCE's factory, so JUCE's own
# copy of the client is left out of the VST3 module.
get_target_property(ZELVOR_JUCE_VST3_CLIENT juce_audio_plugin_client_VST3 INTERFACE_SOURCES)
list(FILTER ZELVOR_JUCE_VST3_CLIENT INCLUDE REGEX "juce_audio_plugin_client_VST3\\.cpp$")
set_source_files_properties(${ZELVOR_JUCE_VST3_CLIENT} TARGET_DIRECTORY ZelvorPlate_VST3 PROPERTIES HEADER_FILE_ONLY TRUE)
target_sources(ZelvorPlate_VST3 PRIVATE "${PROJECT_SOURCE_DIR}/processor/vst3/Vst3PluginFactory.cpp")
zelvor_warn_sources("${PROJECT_SOURCE_DIR}/processor/vst3/Vst3PluginFactory.cpp")
