// update-list: makes the maker's key pair, signs update lists and checks them as the plug-in does.
#include "KeyFile.h"
#include "SafeFiles.h"

#include "update/ManifestReader.h"

#include <sodium.h>

#include <iostream>

namespace
{
// Heads the signed message and also fills the envelope's format field, so changing it changes
// both.
constexpr const char* kFormatTag = "qor-update-manifest/1";

int fail (const juce::String& message)
{
    std::cerr << "update-list: " << message << std::endl;
    return 1;
}

int usage()
{
    std::cerr << "usage: update-list keygen PRIVATE-KEY-FILE PUBLIC-KEY-FILE\n"
                 "       update-list sign PAYLOAD-JSON PRIVATE-KEY-FILE ENVELOPE-OUT\n"
                 "       update-list verify ENVELOPE PUBLIC-KEY-FILE" << std::endl;
    return 2;
}

juce::File argFile (const char* arg)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (arg);
}

// Writes the private key first and undoes that when the public key cannot be written. Given one
// name for both, the second write finds the file there and fails, and the private key is deleted
// again.
int keygen (const juce::File& privateFile, const juce::File& publicFile)
{
    // Checked before anything is created; writeHexKey itself also refuses a file that turns up
    // after this.
    if (privateFile.exists() || publicFile.exists())
        return fail ("will not replace an existing key file");

    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair (publicKey, secretKey);

    const auto wrotePrivate = updatelist::writeHexKey (privateFile, secretKey, sizeof (secretKey), 0600);
    // Wiped before the result is looked at, so the failure path does not leave the key on the
    // stack either.
    sodium_memzero (secretKey, sizeof (secretKey));

    if (! wrotePrivate)
        return fail ("cannot write " + privateFile.getFullPathName());

    if (! updatelist::writeHexKey (publicFile, publicKey, sizeof (publicKey), 0644))
    {
        // Half a key pair is of no use, and would make the next run refuse to start.
        privateFile.deleteFile();
        return fail ("cannot write " + publicFile.getFullPathName());
    }

    std::cout << "public key " << juce::String::toHexString (publicKey, sizeof (publicKey), 0) << std::endl;
    return 0;
}

// Signs the tag, a newline and the raw payload bytes, then wraps payload and signature as Base64
// in JSON. The signature covers the exact bytes, so even reformatting the payload's JSON calls for
// signing again.
juce::MemoryBlock envelopeFor (const juce::MemoryBlock& payload, const unsigned char* secretKey)
{
    juce::MemoryBlock message;
    message.append (kFormatTag, std::strlen (kFormatTag));
    message.append ("\n", 1);
    message.append (payload.getData(), payload.getSize());

    unsigned char signature[crypto_sign_BYTES];
    crypto_sign_detached (signature, nullptr, static_cast<const unsigned char*> (message.getData()),
                          message.getSize(), secretKey);

    // The var made below takes shared ownership of this object and frees it.
    auto* envelope = new juce::DynamicObject();
    envelope->setProperty ("format", kFormatTag);
    envelope->setProperty ("payload", juce::Base64::toBase64 (payload.getData(), payload.getSize()));
    envelope->setProperty ("signature", juce::Base64::toBase64 (signature, sizeof (signature)));
    const auto text = juce::JSON::toString (juce::var (envelope)) + "\n";
    return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
}

// Builds the envelope in memory, opens it as a receiver would, and only then replaces the output,
// so a refusal leaves an earlier envelope untouched.
int sign (const juce::File& payloadFile, const juce::File& privateFile, const juce::File& envelopeFile)
{
    // Compared by file identity, so a link to the key is caught; an output that does not exist yet
    // matches nothing.
    if (updatelist::sameFile (envelopeFile, privateFile))
        return fail ("will not write the list over the private key file");

    if (updatelist::sameFile (envelopeFile, payloadFile))
        return fail ("will not write the list over the payload file");

    juce::MemoryBlock payload;

    if (! payloadFile.existsAsFile() || ! payloadFile.loadFileAsData (payload))
        return fail ("cannot read " + payloadFile.getFullPathName());

    if (! privateFile.existsAsFile())
        return fail ("cannot read " + privateFile.getFullPathName());

    auto secretKey = updatelist::readHexKey (privateFile, crypto_sign_SECRETKEYBYTES);

    if (! secretKey)
        return fail (privateFile.getFullPathName() + " is not a private key file");

    const auto envelope = envelopeFor (payload, secretKey->data());

    // The public half comes out of the secret key itself, so the check below needs no public key
    // file.
    std::array<unsigned char, 32> publicKey {};
    crypto_sign_ed25519_sk_to_pk (publicKey.data(), secretKey->data());
    // The secret key is not needed past this point, so it is wiped ahead of the returns below.
    sodium_memzero (secretKey->data(), secretKey->size());

    // A list the plug-in would refuse is never written.
    if (const auto opened = quorvane::update::openDownloadedList (envelope, publicKey);
        opened.refusal != quorvane::update::Refusal::none)
        return fail ("the list would be refused: " + opened.message);

    if (! updatelist::replaceWhole (envelopeFile, envelope))
        return fail ("cannot write " + envelopeFile.getFullPathName());

    return 0;
}

int verify (const juce::File& envelopeFile, const juce::File& publicFile)
{
    // The raw bytes, as the plug-in downloads them.
    juce::MemoryBlock envelope;

    if (! envelopeFile.existsAsFile() || ! envelopeFile.loadFileAsData (envelope))
        return fail ("cannot read " + envelopeFile.getFullPathName());

    if (! publicFile.existsAsFile())
        return fail ("cannot read " + publicFile.getFullPathName());

    const auto key = updatelist::readHexKey (publicFile, crypto_sign_PUBLICKEYBYTES);

    if (! key)
        return fail (publicFile.getFullPathName() + " is not a public key file");

    // readHexKey returned exactly crypto_sign_PUBLICKEYBYTES bytes, which is 32, so the copy fills
    // the array.
    std::array<unsigned char, 32> publicKey {};
    std::copy (key->begin(), key->end(), publicKey.begin());

    const auto opened = quorvane::update::openDownloadedList (envelope, publicKey);

    // The verdict goes to standard output, while files that cannot be read are reported on
    // standard error; both exit with 1.
    if (opened.refusal != quorvane::update::Refusal::none)
    {
        std::cout << opened.message << std::endl;
        return 1;
    }

    std::cout << "ok" << std::endl;
    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    // Must come before the other libsodium calls. It returns 1 when already initialised, so only a
    // negative value is a failure.
    if (sodium_init() < 0)
        return fail ("libsodium did not start");

    const juce::String command = argc > 1 ? argv[1] : "";

    // argc counts the program and command names too, so two files make 4. A wrong count falls
    // through to the usage text.
    if (command == "keygen" && argc == 4)
        return keygen (argFile (argv[2]), argFile (argv[3]));

    if (command == "sign" && argc == 5)
        return sign (argFile (argv[2]), argFile (argv[3]), argFile (argv[4]));

    if (command == "verify" && argc == 4)
        return verify (argFile (argv[2]), argFile (argv[3]));

    return usage();
}
