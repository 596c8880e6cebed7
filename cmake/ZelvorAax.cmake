# The AAX module "Zelvor Plate.aaxplugin": the shared code (processor, engine,
# editor and JUCE) behind the project's own AAX description layer in aax/.
# JUCE's AAX client needs Avid's SDK, which this build does not use; the module
# exports the same entry points with the signatures of aax/AaxLayer.h.

# The effect identifier the module registers under.
set_target_properties(ZelvorPlate PROPERTIES JUCE_AAX_IDENTIFIER com.Vantrel_Effects.Zelvor_Plate)

file(GLOB ZELVOR_AAX_SOURCES CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/aax/*.cpp")
file(GLOB ZELVOR_AAX_HEADERS CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/aax/*.h")

add_library(ZelvorPlate_AAX MODULE ${ZELVOR_AAX_SOURCES} ${ZELVOR_AAX_HEADERS})
zelvor_warn_sources(${ZELVOR_AAX_SOURCES})

target_link_libraries(ZelvorPlate_AAX PRIVATE ZelvorPlateHeaders)

set_target_properties(ZelvorPlate_AAX PROPERTIES
    OUTPUT_NAME "Zelvor Plate"
    PREFIX ""
    SUFFIX ".aaxplugin"
    LIBRARY_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/ZelvorPlate_artefacts/$<CONFIG>/AAX"
    POSITION_INDEPENDENT_CODE TRUE
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN TRUE)

if(CMAKE_SYSTEM_NAME STREQUAL "Linux" OR CMAKE_SYSTEM_NAME MATCHES ".*BSD")
    target_link_options(ZelvorPlate_AAX PRIVATE "-Wl,--no-undefined")
endif()

add_dependencies(ZelvorPlate_All ZelvorPlate_AAX)

install(TARGETS ZelvorPlate_AAX LIBRARY DESTINATION "." COMPONENT aax)
