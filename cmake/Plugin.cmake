# The VST3 bundle. Its shared-code target holds only JUCE's plug-in client glue: JUCE itself and
# the system's own code (createPluginFilter included) come from hollerdyne_core, compiled once.
juce_add_plugin(Hollerdyne
    PRODUCT_NAME "Hollerdyne"
    PLUGIN_NAME "Hollerdyne"
    COMPANY_NAME "Quorvane"
    VERSION ${PROJECT_VERSION}
    PLUGIN_MANUFACTURER_CODE Qrvn
    PLUGIN_CODE Cxbr
    FORMATS VST3
    VST3_CATEGORIES Fx Distortion
    IS_SYNTH FALSE
    NEEDS_MIDI_INPUT FALSE
    NEEDS_MIDI_OUTPUT FALSE
    IS_MIDI_EFFECT FALSE
    EDITOR_WANTS_KEYBOARD_FOCUS FALSE
    COPY_PLUGIN_AFTER_BUILD FALSE)

target_link_libraries(Hollerdyne PRIVATE hollerdyne_core)

# The core's JUCE copy stays private to the bundle, so a host that has its own JUCE (or another
# JUCE plug-in) never binds to ours; only the VST3 entry points are exported.
target_link_options(Hollerdyne_VST3 PRIVATE "LINKER:--exclude-libs,ALL")

# Sanitized builds leave the sanitizer runtime to the host executable that loads the bundle, as
# clang links it only into executables.
if(HOLLERDYNE_SANITIZE OR HOLLERDYNE_FUZZ)
    target_link_options(Hollerdyne_VST3 PRIVATE "LINKER:-z,undefs")
endif()
