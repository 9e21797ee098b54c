# Everything here comes from Debian's packages, installed by tools/setup.
find_package(JUCE CONFIG REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
# Debian's JUCE leaves out its bundled codecs; the system's are linked in their place.
pkg_check_modules(JUCE_CODECS REQUIRED IMPORTED_TARGET libpng libjpeg flac vorbis vorbisfile vorbisenc ogg zlib)

if(HOLLERDYNE_TESTS)
    find_package(GTest REQUIRED)
    include(GoogleTest)
endif()

if(HOLLERDYNE_BENCH)
    find_package(benchmark REQUIRED)
endif()
