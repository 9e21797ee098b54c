/*
 * Turns the text of an update list into a Manifest, or into a refusal with a message. The outer
 * JSON carries the payload and its signature as base64; the signature is checked over the decoded
 * bytes, and only then is the payload parsed as JSON of its own. From there readPayload takes the
 * hosts first and hands them down through readRelease to readInstaller, which checks each address
 * against them. The readers below readPayload return an empty string for success, and any other
 * text travels up unchanged as the refusal's message.
 */
#include "update/ManifestReader.h"

#include "update/JsonLimits.h"
#include "update/StrictUtf8.h"
#include "update/UrlPolicy.h"

#include <sodium.h>

namespace quorvane::update
{

namespace
{
constexpr const char* kFormatTag = "qor-update-manifest/1";
constexpr const char* kNotManifest = "not a Quorvane update manifest";
constexpr size_t kSignatureBytes = 64;
// 4294967296 bytes; a size of exactly this much is still accepted.
constexpr std::int64_t kMaxInstallerSize = std::int64_t { 1 } << 32;

juce::String textOf (const juce::var& object, const char* field)
{
    return object.getProperty (field, {}).toString();
}

bool decodeBase64 (const juce::String& text, juce::MemoryBlock& bytes)
{
    if (text.isEmpty())
        return false;

    // The stream starts at the front of the block and trims it to the bytes written when it is
    // destroyed on return. The callers' checks of the decoded size depend on that.
    juce::MemoryOutputStream out (bytes, false);
    return juce::Base64::convertFromBase64 (out, text);
}

bool signatureVerifies (const juce::MemoryBlock& payload, const juce::MemoryBlock& signature,
                        const std::array<unsigned char, 32>& publicKey)
{
    // sodium_init returns 1 when the library is already initialised, so only a negative result is
    // a failure.
    if (sodium_init() < 0)
        return false;

    // What was signed is the format tag, a newline and the decoded payload bytes, so a signature
    // made over the payload alone does not verify. The verify call reads 64 signature bytes
    // without being told a length, so openManifest checks the signature's size before it calls
    // this.
    juce::MemoryBlock message;
    message.append (kFormatTag, std::strlen (kFormatTag));
    message.append ("\n", 1);
    message.append (payload.getData(), payload.getSize());

    return crypto_sign_verify_detached (static_cast<const unsigned char*> (signature.getData()),
                                        static_cast<const unsigned char*> (message.getData()),
                                        message.getSize(), publicKey.data())
        == 0;
}

// An entry that is no string, is empty or has an upper-case letter is left out rather than
// refused: "Example.org" is dropped and "example.org" kept. A value that is no array gives an
// empty list, which readPayload refuses.
juce::StringArray countedHosts (const juce::var& list)
{
    juce::StringArray hosts;

    if (const auto* entries = list.getArray())
        for (const auto& entry : *entries)
            if (entry.isString() && entry.toString().isNotEmpty() && entry.toString() == entry.toString().toLowerCase())
                hosts.add (entry.toString());

    return hosts;
}

// The integer conversion of the value is 1; a double is range-checked first, since casting an
// out-of-range double to int is undefined.
bool schemaIsOne (const juce::var& value)
{
    if (value.isDouble())
        return static_cast<double> (value) >= 1.0 && static_cast<double> (value) < 2.0;

    return static_cast<int> (value) == 1;
}

// A missing size, a string or a double such as 5.0 becomes 0, which readInstaller then refuses as
// smaller than 1.
std::int64_t sizeOf (const juce::var& value)
{
    return value.isInt() || value.isInt64() ? static_cast<std::int64_t> (static_cast<juce::int64> (value)) : 0;
}

// Empty when the installer is acceptable, else the refusal message.
juce::String readInstaller (const juce::var& entry, const juce::String& label,
                            const juce::StringArray& allowedHosts, Installer& installer)
{
    installer.url = textOf (entry, "url");
    installer.sha256 = textOf (entry, "sha256");
    installer.minOs = textOf (entry, "min_os");
    installer.size = sizeOf (entry.getProperty ("size", {}));

    if (! urlAllowed (installer.url, allowedHosts))
        return label + ": the installer is not https on an allowed host";

    if (installer.size < 1 || installer.size > kMaxInstallerSize)
        return label + ": no size";

    if (! core_detail::isHex64 (installer.sha256))
        return label + ": no sha256";

    // min_os is optional: an empty one passes here, and evaluate then asks nothing of the system's
    // version.
    if (installer.minOs.isNotEmpty() && ! Version::parse (installer.minOs))
        return label + ": min_os is not a version";

    return {};
}

// Empty when the product entry is acceptable, else the refusal message.
juce::String readRelease (const juce::var& entry, const juce::String& key,
                          const juce::StringArray& allowedHosts, Release& release)
{
    release.product = key;
    release.name = textOf (entry, "name");
    release.notes = textOf (entry, "notes");
    release.page = textOf (entry, "page");
    const auto version = Version::parse (textOf (entry, "version"));

    if (! version || release.name.isEmpty())
        return key + ": no name or version";

    release.version = *version;

    if (release.page.isNotEmpty() && ! release.page.startsWith ("https://"))
        return key + ": the page is not https";

    // Null both when the field is missing and when it is no object. An object without entries is
    // accepted, and evaluate later reports noInstaller for that release.
    auto* platforms = entry.getProperty ("platforms", {}).getDynamicObject();

    if (platforms == nullptr)
        return key + ": no platforms";

    for (const auto& platform : platforms->getProperties())
    {
        const auto platformKey = platform.name.toString();
        Installer installer;

        if (auto failure = readInstaller (platform.value, key + " " + platformKey, allowedHosts, installer);
            failure.isNotEmpty())
            return failure;

        release.platforms[platformKey] = installer;
    }

    return {};
}

// Gets bytes whose signature has been verified. The base64 hid them from the screening of the
// outer text, so the UTF-8 and JSON limits are applied again here.
Opened readPayload (const juce::MemoryBlock& bytes)
{
    const auto text = strictUtf8Text (bytes);
    const auto payload = text ? parseLimitedJson (*text) : juce::var();

    if (! payload.isObject() || ! schemaIsOne (payload.getProperty ("schema", {})))
        return core_detail::refuse (Refusal::badContent, "unknown update list schema");

    Opened opened;
    auto& manifest = opened.manifest;
    manifest.issued = textOf (payload, "issued");
    // Read before the products, since every installer address is checked against these hosts.
    manifest.allowedHosts = countedHosts (payload.getProperty ("allowed_hosts", {}));

    if (manifest.allowedHosts.isEmpty())
        return core_detail::refuse (Refusal::badContent, "the update list names no download hosts");

    auto* products = payload.getProperty ("products", {}).getDynamicObject();

    if (products == nullptr)
        return core_detail::refuse (Refusal::badContent, "the update list has no products");

    for (const auto& product : products->getProperties())
    {
        const auto key = product.name.toString();
        Release release;

        if (auto failure = readRelease (product.value, key, manifest.allowedHosts, release); failure.isNotEmpty())
            return core_detail::refuse (Refusal::badContent, failure);

        manifest.products[key] = release;
    }

    return opened;
}
} // namespace

Opened openManifest (const juce::String& text, const std::array<unsigned char, 32>& publicKey)
{
    const auto envelope = parseLimitedJson (text);

    if (! envelope.isObject() || textOf (envelope, "format") != kFormatTag
        || ! envelope.getProperty ("payload", {}).isString())
        return core_detail::refuse (Refusal::notManifest, kNotManifest);

    // A missing signature gets its own refusal here; one that is present but does not decode to 64
    // bytes is refused as badSignature below.
    if (textOf (envelope, "signature").isEmpty())
        return core_detail::refuse (Refusal::notSigned, "the update list is not signed");

    juce::MemoryBlock payload;

    if (! decodeBase64 (textOf (envelope, "payload"), payload) || payload.isEmpty())
        return core_detail::refuse (Refusal::notManifest, "the update list's payload is not base64");

    juce::MemoryBlock signature;

    if (! decodeBase64 (textOf (envelope, "signature"), signature) || signature.getSize() != kSignatureBytes)
        return core_detail::refuse (Refusal::badSignature, "the update list's signature is malformed");

    // Up to this point the payload has only been decoded; none of its content has been parsed.
    if (! signatureVerifies (payload, signature, publicKey))
        return core_detail::refuse (Refusal::badSignature, "the update list's signature does not verify");

    return readPayload (payload);
}

Opened openDownloadedList (const juce::MemoryBlock& bytes, const std::array<unsigned char, 32>& publicKey)
{
    // The connection's own words for a reply over its limit.
    if (bytes.getSize() > (size_t) kMaxListBytes)
        return core_detail::refuse (Refusal::notManifest, "the reply was too large");

    // The bytes are checked before they become a juce::String, whose character functions rely on
    // valid UTF-8.
    const auto text = strictUtf8Text (bytes);

    if (! text)
        return core_detail::refuse (Refusal::notManifest, kNotManifest);

    return openManifest (*text, publicKey);
}

namespace core_detail
{
// Starts from a fresh Opened, so a list refused halfway through its products hands none of the
// entries already read to the caller.
Opened refuse (Refusal refusal, const juce::String& message)
{
    Opened opened;
    opened.refusal = refusal;
    opened.message = message;
    return opened;
}

bool isHex64 (const juce::String& text)
{
    return text.length() == 64 && text.containsOnly ("0123456789abcdef");
}
} // namespace core_detail

} // namespace quorvane::update
