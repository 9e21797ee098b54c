# The embedded files: BinaryData (fonts and artwork) and QorNoticesData (the notices text),
# generated into the build folder and linked into hollerdyne_core.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(HOLLERDYNE_DM_SANS_DIR "${PROJECT_SOURCE_DIR}/build/npm/node_modules/@expo-google-fonts/dm-sans"
    CACHE PATH "The installed @expo-google-fonts/dm-sans package")
set(dm_sans_regular "${HOLLERDYNE_DM_SANS_DIR}/400Regular/DMSans_400Regular.ttf")
set(dm_sans_bold "${HOLLERDYNE_DM_SANS_DIR}/700Bold/DMSans_700Bold.ttf")

if(NOT EXISTS "${dm_sans_regular}" OR NOT EXISTS "${dm_sans_bold}")
    execute_process(COMMAND bash "${PROJECT_SOURCE_DIR}/tools/setup.d/fonts.sh" RESULT_VARIABLE fonts_result)
    if(NOT fonts_result EQUAL 0 OR NOT EXISTS "${dm_sans_regular}")
        message(FATAL_ERROR "DM Sans is missing: run tools/setup.d/fonts.sh (or set HOLLERDYNE_DM_SANS_DIR)")
    endif()
endif()

# The faces are embedded under the names the editor looks them up by.
set(hollerdyne_resource_dir "${CMAKE_BINARY_DIR}/resources")
configure_file("${dm_sans_regular}" "${hollerdyne_resource_dir}/DMSans-Regular.ttf" COPYONLY)
configure_file("${dm_sans_bold}" "${hollerdyne_resource_dir}/DMSans-Bold.ttf" COPYONLY)

# Windows builds carry the text files with CR LF line ends.
if(WIN32)
    set(hollerdyne_text_line_ends --crlf-text)
else()
    set(hollerdyne_text_line_ends)
endif()

function(hollerdyne_add_resource_table target namespace)
    set(out "${hollerdyne_resource_dir}/${namespace}")
    set(generator "${PROJECT_SOURCE_DIR}/tools/binarydata/binarydata.py")
    add_custom_command(
        OUTPUT "${out}/${namespace}.h" "${out}/${namespace}.cpp"
        COMMAND "${Python3_EXECUTABLE}" "${generator}" --namespace ${namespace} --out-dir "${out}"
                ${hollerdyne_text_line_ends} ${ARGN}
        DEPENDS "${generator}" ${ARGN}
        COMMENT "Embedding ${namespace}"
        VERBATIM)
    add_library(${target} STATIC "${out}/${namespace}.cpp")
    target_include_directories(${target} PUBLIC "${out}")
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    target_link_libraries(hollerdyne_core PUBLIC ${target})
endfunction()

hollerdyne_add_resource_table(hollerdyne_binary_data BinaryData
    "${hollerdyne_resource_dir}/DMSans-Regular.ttf"
    "${hollerdyne_resource_dir}/DMSans-Bold.ttf"
    "${PROJECT_SOURCE_DIR}/resources/brayola-logo.svg"
    "${PROJECT_SOURCE_DIR}/resources/quorvane-wordmark-white.png"
    "${PROJECT_SOURCE_DIR}/resources/scene@1x.jpg"
    "${PROJECT_SOURCE_DIR}/resources/scene@2x.jpg"
    "${PROJECT_SOURCE_DIR}/resources/rimglow@1x.png"
    "${PROJECT_SOURCE_DIR}/resources/rimglow@2x.png")

hollerdyne_add_resource_table(hollerdyne_notices_data QorNoticesData
    "${PROJECT_SOURCE_DIR}/resources/THIRD-PARTY-NOTICES.txt")
