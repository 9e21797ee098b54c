# Everything here comes from Debian's packages, installed by tools/setup.
find_package(JUCE CONFIG REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)

if(HOLLERDYNE_TESTS)
    find_package(GTest REQUIRED)
    include(GoogleTest)
endif()

if(HOLLERDYNE_BENCH)
    find_package(benchmark REQUIRED)
endif()
