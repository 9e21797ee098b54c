# Build settings handed to the code through one generated header: the version (the project's
# own), the maker's web domain for the About notice, and the update checker's settings: where the
# update list lives, the maker's home page, and the public half of the key that signs update
# lists (the private half is never in the tree).
set(HOLLERDYNE_MAKER_DOMAIN "quorvane.com" CACHE STRING "The maker's web domain, named in the About notice")
set(HOLLERDYNE_UPDATE_HOST "updates.quorvane.com" CACHE STRING
    "Host of the update list, fetched as https://<host>/updates/manifest.json")
set(HOLLERDYNE_HOME_PAGE "https://quorvane.com/" CACHE STRING
    "The maker's home page (https), opened when a release names no download page")
set(HOLLERDYNE_UPDATE_PUBLIC_KEY "02c57b7c2136b4cf0bb92ae95af6ef35076fb9151e05220155d2b86b5bb9d57d" CACHE STRING
    "Ed25519 public key of the update-list signer, 32 bytes as 64 hexadecimal digits")

# Stops the configure when a setting does not have the form the code relies on.
function(hollerdyne_require_setting name pattern what)
    if(NOT "${${name}}" MATCHES "${pattern}")
        message(FATAL_ERROR "${name} must be ${what}, got '${${name}}'")
    endif()
endfunction()

hollerdyne_require_setting(HOLLERDYNE_MAKER_DOMAIN "^[a-z0-9.-]+$" "a lower-case domain")
hollerdyne_require_setting(HOLLERDYNE_UPDATE_HOST "^[a-z0-9.-]+$" "a lower-case host name")
hollerdyne_require_setting(HOLLERDYNE_HOME_PAGE "^https://[^ \"\\\\]+$" "an https address")
hollerdyne_require_setting(HOLLERDYNE_UPDATE_PUBLIC_KEY "^[0-9a-fA-F]+$" "64 hexadecimal digits")
string(LENGTH "${HOLLERDYNE_UPDATE_PUBLIC_KEY}" hollerdyne_key_length)
if(NOT hollerdyne_key_length EQUAL 64)
    message(FATAL_ERROR "HOLLERDYNE_UPDATE_PUBLIC_KEY must be 64 hexadecimal digits, got ${hollerdyne_key_length}")
endif()

string(REGEX REPLACE "([0-9a-fA-F][0-9a-fA-F])" "0x\\1, " HOLLERDYNE_UPDATE_PUBLIC_KEY_BYTES "${HOLLERDYNE_UPDATE_PUBLIC_KEY}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/BuildSettings.h.in
               ${PROJECT_BINARY_DIR}/generated/HollerdyneSettings.h @ONLY)
target_include_directories(hollerdyne_core PUBLIC ${PROJECT_BINARY_DIR}/generated)
