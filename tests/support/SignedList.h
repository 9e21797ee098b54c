/*
 * Makes signed update lists in memory. The payload text becomes bytes, signatureOver signs them
 * with a KeyPair, and envelopeText wraps payload and signature as base64 in a JSON object. Each
 * step can also be called alone, so a test can sign bytes that are not valid text.
 */
#pragma once

#include <juce_core/juce_core.h>

#include <sodium.h>

#include <array>

// Test-made Ed25519 key pairs and update-list envelopes.
namespace signedlist
{

inline constexpr const char* kFormatTag = "qor-update-manifest/1";

struct KeyPair
{
    std::array<unsigned char, 32> publicKey {};
    std::array<unsigned char, 64> secretKey {};

    static KeyPair make()
    {
        // Repeated calls are harmless: libsodium returns 1 when it is already set up.
        [[maybe_unused]] const auto ready = sodium_init();
        KeyPair pair;
        crypto_sign_keypair (pair.publicKey.data(), pair.secretKey.data());
        return pair;
    }
};

inline juce::MemoryBlock signatureOver (const juce::MemoryBlock& payload, const KeyPair& keys)
{
    // The tag and a newline are signed in front of the payload, so a signature over the bare
    // payload does not match.
    juce::MemoryBlock message;
    message.append (kFormatTag, std::strlen (kFormatTag));
    message.append ("\n", 1);
    message.append (payload.getData(), payload.getSize());

    juce::MemoryBlock signature (crypto_sign_BYTES);
    crypto_sign_detached (static_cast<unsigned char*> (signature.getData()), nullptr,
                          static_cast<const unsigned char*> (message.getData()), message.getSize(),
                          keys.secretKey.data());
    return signature;
}

inline juce::String base64 (const juce::MemoryBlock& bytes)
{
    return juce::Base64::toBase64 (bytes.getData(), bytes.getSize());
}

// The count leaves out the terminating null, so it is not signed either.
inline juce::MemoryBlock bytesOf (const juce::String& text)
{
    return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

inline juce::String envelopeText (const juce::String& format, const juce::String& payloadBase64,
                                  const juce::String& signatureBase64)
{
    // The var below takes ownership by reference count, so nothing deletes this by hand.
    auto* envelope = new juce::DynamicObject();
    envelope->setProperty ("format", format);
    envelope->setProperty ("payload", payloadBase64);
    envelope->setProperty ("signature", signatureBase64);
    return juce::JSON::toString (juce::var (envelope));
}

// A correctly signed envelope around the payload text.
inline juce::String signedEnvelope (const juce::String& payloadJson, const KeyPair& keys)
{
    const auto payload = bytesOf (payloadJson);
    return envelopeText (kFormatTag, base64 (payload), base64 (signatureOver (payload, keys)));
}

} // namespace signedlist
