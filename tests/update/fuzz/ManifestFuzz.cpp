// libFuzzer target for the update-list reader. The first byte chooses what the rest is: an even
// byte, the reply bytes as fetched; an odd byte, a payload that arrives correctly signed, so the
// content checks behind the signature are reached too.
#include "update/ManifestReader.h"

#include <sodium.h>

#include <cstdint>

namespace
{
constexpr const char* kFormatTag = "qor-update-manifest/1";

struct Keys
{
    std::array<unsigned char, 32> publicKey {};
    std::array<unsigned char, 64> secretKey {};

    Keys()
    {
        std::array<unsigned char, 32> seed {};
        seed.fill (0x42);
        [[maybe_unused]] const auto ready = sodium_init();
        crypto_sign_seed_keypair (publicKey.data(), secretKey.data(), seed.data());
    }
};

const Keys& keys()
{
    static const Keys k;
    return k;
}

juce::String signedEnvelope (const uint8_t* payload, size_t size)
{
    juce::MemoryBlock message;
    message.append (kFormatTag, std::strlen (kFormatTag));
    message.append ("\n", 1);
    message.append (payload, size);

    unsigned char signature[crypto_sign_BYTES];
    crypto_sign_detached (signature, nullptr, static_cast<const unsigned char*> (message.getData()), message.getSize(),
                          keys().secretKey.data());

    return juce::String ("{\"format\":\"") + kFormatTag + "\",\"payload\":\"" + juce::Base64::toBase64 (payload, size)
         + "\",\"signature\":\"" + juce::Base64::toBase64 (signature, sizeof (signature)) + "\"}";
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;

    const auto& key = keys().publicKey;
    const auto opened = (data[0] & 1) != 0
                          ? quorvane::update::openManifest (signedEnvelope (data + 1, size - 1), key)
                          : quorvane::update::openDownloadedList (juce::MemoryBlock (data + 1, size - 1), key);

    const bool accepted = opened.refusal == quorvane::update::Refusal::none;

    // Accepted exactly when there is no message; a refusal leaves nothing behind.
    if (accepted == opened.message.isNotEmpty())
        __builtin_trap();

    if (! accepted && (! opened.manifest.products.empty() || ! opened.manifest.allowedHosts.isEmpty()))
        __builtin_trap();

    return 0;
}
