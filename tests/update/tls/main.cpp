// Fetches each address as the check job does and prints one line per address:
// status|error|policy|refusal, with the update list checked against the public key given in hex.
#include "update/Connection.h"
#include "update/ManifestReader.h"
#include "update/UpdateChecker.h"

#include <iostream>

int main (int argc, char** argv)
{
    if (argc < 3)
    {
        std::cerr << "usage: update_tls_probe PUBLIC-KEY-HEX URL..." << std::endl;
        return 2;
    }

    const juce::String hex (argv[1]);
    std::array<unsigned char, 32> key {};

    for (int i = 0; i < 32; ++i)
        key[(size_t) i] = static_cast<unsigned char> (hex.substring (i * 2, i * 2 + 2).getHexValue32());

    for (int i = 2; i < argc; ++i)
    {
        const juce::String url (argv[i]);
        quorvane::update::Connection connection;
        const auto got = connection.get (url, 1048576);
        const auto opened = quorvane::update::openManifest (got.body.toString(), key);

        std::cout << got.status << "|" << got.error << "|"
                  << (quorvane::update::UpdateChecker::urlAllowedForManifest (url) ? "allowed" : "refused") << "|"
                  << (opened.refusal == quorvane::update::Refusal::none ? juce::String ("ok") : opened.message) << std::endl;
    }

    return 0;
}
