# Embedded data blocks (impulse response, fonts, icons, images).
#
# Included by the top-level CMakeLists.txt, this file defines the static
# library `ZelvorResources`: one generated .cpp per file in resources/, each
# holding one `ZelvorResources::<name>` array (followed by a zero byte) and its
# `<name>Size`, as declared in resources/ZelvorResources.h.
#
# Run as a script (cmake -P) it writes one such .cpp:
#   -DZELVOR_EMBED_INPUT=<file> -DZELVOR_EMBED_OUTPUT=<cpp> -DZELVOR_EMBED_NAME=<name>

if(CMAKE_SCRIPT_MODE_FILE)
    file(READ "${ZELVOR_EMBED_INPUT}" hex HEX)
    string(LENGTH "${hex}" hex_length)
    math(EXPR size "${hex_length} / 2")

    # 24 bytes per line, each byte as a char literal so that the array can be
    # `char` whatever the signedness of char on the target.
    string(REPEAT "[0-9a-f]" 48 line_pattern)
    string(REGEX REPLACE "(${line_pattern})" "\\1\n" hex "${hex}")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")

    get_filename_component(input_name "${ZELVOR_EMBED_INPUT}" NAME)
    file(WRITE "${ZELVOR_EMBED_OUTPUT}.tmp"
        "// Generated from resources/${input_name} by cmake/ZelvorResources.cmake.\n"
        "#include \"resources/ZelvorResources.h\"\n\n"
        "namespace ZelvorResources\n{\n"
        "const char ${ZELVOR_EMBED_NAME}[] = {\n${bytes}\n'\\0' };\n\n"
        "const int ${ZELVOR_EMBED_NAME}Size = ${size};\n}\n")
    file(RENAME "${ZELVOR_EMBED_OUTPUT}.tmp" "${ZELVOR_EMBED_OUTPUT}")
else()
    get_filename_component(zelvor_repository_dir "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
    set(ZELVOR_RESOURCE_DIR "${zelvor_repository_dir}/resources")

    # Block name, then its file in resources/.
    set(ZELVOR_RESOURCE_BLOCKS
        plateImpulseResponseWav plate_impulse_response.wav
        regularFontTtf          OpenSans-Regular.ttf
        boldFontTtf             OpenSans-Bold.ttf
        helpIconSvg             help_icon.svg
        saveIconSvg             save_icon.svg
        deleteIconSvg           delete_icon.svg
        previousIconSvg         previous_icon.svg
        nextIconSvg             next_icon.svg
        knobPng                 knob.png
        ringPng                 ring.png
        thresholdLabelPng       threshold_label.png
        productWordmarkPng      product_wordmark.png)

    set(embedder "${CMAKE_CURRENT_LIST_FILE}")
    set(generated_dir "${CMAKE_BINARY_DIR}/ZelvorResources")
    set(generated_sources "")

    list(LENGTH ZELVOR_RESOURCE_BLOCKS entry_count)
    math(EXPR last_entry "${entry_count} - 1")
    foreach(index RANGE 0 ${last_entry} 2)
        math(EXPR file_index "${index} + 1")
        list(GET ZELVOR_RESOURCE_BLOCKS ${index} block_name)
        list(GET ZELVOR_RESOURCE_BLOCKS ${file_index} block_file)
        set(input "${ZELVOR_RESOURCE_DIR}/${block_file}")
        set(output "${generated_dir}/${block_name}.cpp")
        add_custom_command(OUTPUT "${output}"
            COMMAND "${CMAKE_COMMAND}"
                "-DZELVOR_EMBED_INPUT=${input}"
                "-DZELVOR_EMBED_OUTPUT=${output}"
                "-DZELVOR_EMBED_NAME=${block_name}"
                -P "${embedder}"
            DEPENDS "${input}" "${embedder}"
            COMMENT "Embedding resources/${block_file}"
            VERBATIM)
        list(APPEND generated_sources "${output}")
    endforeach()

    add_library(ZelvorResources STATIC
        ${generated_sources}
        "${ZELVOR_RESOURCE_DIR}/ZelvorResources.h")
    target_include_directories(ZelvorResources PUBLIC "${zelvor_repository_dir}")
    set_target_properties(ZelvorResources PROPERTIES POSITION_INDEPENDENT_CODE ON)

    # The generator that writes the impulse response, the icons and the
    # images into resources/; built only on request and run by hand.
    option(ZELVOR_BUILD_TOOLS "Build the resource generator in tools/" OFF)
    if(ZELVOR_BUILD_TOOLS)
        add_subdirectory("${zelvor_repository_dir}/tools" "${CMAKE_BINARY_DIR}/tools")
    endif()
endif()
