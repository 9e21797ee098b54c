# One sanitizer setting for the whole tree, so JUCE and our code are instrumented alike.
if(HOLLERDYNE_SANITIZE)
    add_compile_options(-fsanitize=${HOLLERDYNE_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options(-fsanitize=${HOLLERDYNE_SANITIZE})
endif()

if(HOLLERDYNE_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "The fuzz targets need clang (libFuzzer)")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
