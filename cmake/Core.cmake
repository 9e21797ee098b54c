# JUCE and all of the system's own sources are compiled once, into hollerdyne_core; the plug-in,
# the tests, the benchmark and the tools link it and see the JUCE headers through
# hollerdyne_juce_api, which carries the modules' include folders and settings but no sources.
set(HOLLERDYNE_JUCE_MODULES
    juce_core
    juce_events
    juce_data_structures
    juce_audio_basics
    juce_audio_formats
    juce_audio_processors
    juce_dsp
    juce_graphics
    juce_gui_basics
    juce_gui_extra
    juce_cryptography)

add_library(hollerdyne_juce_api INTERFACE)
target_compile_definitions(hollerdyne_juce_api INTERFACE
    JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
    $<IF:$<CONFIG:Debug>,DEBUG=1 _DEBUG=1,NDEBUG=1 _NDEBUG=1>
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=1
    JUCE_LOAD_CURL_SYMBOLS_LAZILY=0
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_PLUGINHOST_VST3=1
    JUCE_DISPLAY_SPLASH_SCREEN=1
    JUCE_STRICT_REFCOUNTEDPOINTER=1)
foreach(module IN LISTS HOLLERDYNE_JUCE_MODULES)
    target_compile_definitions(hollerdyne_juce_api INTERFACE JUCE_MODULE_AVAILABLE_${module}=1)
    target_include_directories(hollerdyne_juce_api SYSTEM INTERFACE
        $<TARGET_PROPERTY:juce::${module},INTERFACE_INCLUDE_DIRECTORIES>)
endforeach()
target_compile_features(hollerdyne_juce_api INTERFACE cxx_std_17)

add_library(hollerdyne_core STATIC)

# Recursive, so a source in a new sub-folder of a subsystem is built too.
file(GLOB_RECURSE hollerdyne_sources CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/engine/*.cpp
    ${PROJECT_SOURCE_DIR}/processor/*.cpp
    ${PROJECT_SOURCE_DIR}/update/*.cpp
    ${PROJECT_SOURCE_DIR}/editor/*.cpp)
target_sources(hollerdyne_core PRIVATE ${hollerdyne_sources})
set_source_files_properties(${hollerdyne_sources} PROPERTIES COMPILE_OPTIONS "-Wall;-Wextra")

target_include_directories(hollerdyne_core PUBLIC ${PROJECT_SOURCE_DIR})
list(TRANSFORM HOLLERDYNE_JUCE_MODULES PREPEND "juce::" OUTPUT_VARIABLE hollerdyne_juce_targets)
target_link_libraries(hollerdyne_core
    PRIVATE
        ${hollerdyne_juce_targets}
        juce::juce_recommended_config_flags
    PUBLIC
        hollerdyne_juce_api
        PkgConfig::SODIUM
        PkgConfig::CURL
        PkgConfig::JUCE_CODECS)

# JUCE's image convolution forms (never reads) pixel pointers left of a row's start; UBSan's
# pointer-overflow check stays off for that one JUCE unit so the blurred glows can run under it.
if(HOLLERDYNE_SANITIZE MATCHES "undefined")
    set_property(SOURCE "${JUCE_MODULES_DIR}/juce_graphics/juce_graphics.cpp"
        APPEND PROPERTY COMPILE_OPTIONS -fno-sanitize=pointer-overflow)
endif()
