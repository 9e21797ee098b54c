/*
 * Feeds signed update lists to openManifest and checks the refusal code, the message and the
 * manifest that come back. The tables follow the two layers of the format: envelope cases break
 * the outer JSON, its base64 or its signature, while payload cases are signed correctly and break
 * only the content inside. Payloads are put together as text from small builders, so that one part
 * can be wrong while the rest stays good. A refused list has to come back with an empty manifest,
 * and later tests pin which of several failures is reported and how accepted fields are read.
 */
#include "support/SignedList.h"

#include "update/ManifestReader.h"

#include <gtest/gtest.h>

#include <functional>

using namespace quorvane::update;
using signedlist::KeyPair;

namespace
{
// 32 times "ab" gives 64 lower-case hex digits, the only form that isHex64 accepts.
const juce::String kSha (juce::String::repeatedString ("ab", 32));

// A payload with one product "Prod" and one installer "win-x64", with parts replaced as given.
juce::String payloadWith (const juce::String& installerJson)
{
    // The text stops right after the platform key so that any JSON value can be spliced in, even a
    // bare 7. The four closing braces end platforms, Prod, products and the root object.
    return R"({"schema":1,"issued":"2026-01-01","allowed_hosts":["dl.example.com"],"products":{"Prod":{"name":"Prod","version":"1.2.0","platforms":{"win-x64":)"
         + installerJson + "}}}}";
}

juce::String installer (const juce::String& url, const juce::String& size, const juce::String& sha)
{
    // The size goes in without quotes, so the caller picks its JSON type: "10" gives a number,
    // while "\"10\"" gives a string.
    return R"({"url":")" + url + R"(","size":)" + size + R"(,"sha256":")" + sha + "\"}";
}

const juce::String kGoodInstaller = installer ("https://dl.example.com/p.exe", "10", kSha);

juce::String productsWith (const juce::String& productsJson)
{
    // Leaves out issued, which is optional: productsEmpty is built here and is accepted.
    return R"({"schema":1,"allowed_hosts":["dl.example.com"],"products":)" + productsJson + "}";
}

// An empty platforms object is enough for a valid product; leaving the member out is not, as
// platformsMissing shows.
const juce::String kGoodProduct = R"({"name":"Prod","version":"1.2.0","platforms":{}})";

class ManifestReader : public testing::Test
{
protected:
    // GoogleTest builds a new fixture object for each test, so each test has its own key pair.
    // Anything signed has to be made inside the test with these keys.
    KeyPair keys = KeyPair::make();

    // Verifies against this fixture's public key, so text signed with a different pair is refused.
    Opened open (const juce::String& text) const { return openManifest (text, keys.publicKey); }
    Opened openSigned (const juce::String& payload) const { return open (signedlist::signedEnvelope (payload, keys)); }
};

// One envelope text with the refusal expected for it. The text is a function and not a string
// because the table is filled before any fixture, and so any key pair, exists.
struct EnvelopeCase
{
    const char* name;
    std::function<juce::String (const KeyPair&)> text;
    Refusal refusal;
    const char* message;

    friend void PrintTo (const EnvelopeCase& c, std::ostream* os) { *os << c.name; }
};

juce::String validPayloadBase64()
{
    // Encodes the same payload that validSignatureBase64 signs. The two must stay in step, or
    // cases that combine them would fail on the signature and not on the part they mean to break.
    return signedlist::base64 (signedlist::bytesOf (payloadWith (kGoodInstaller)));
}

juce::String validSignatureBase64 (const KeyPair& keys)
{
    // Signs the raw payload bytes, not their base64 form; signatureOverBase64Text shows that the
    // other choice is refused.
    return signedlist::base64 (signedlist::signatureOver (signedlist::bytesOf (payloadWith (kGoodInstaller)), keys));
}

juce::String withSignatureOfLength (const KeyPair& keys, size_t length)
{
    // Starts from a genuine signature of 64 bytes, so that its length is the only thing wrong.
    auto signature = signedlist::signatureOver (signedlist::bytesOf (payloadWith (kGoodInstaller)), keys);
    // The second argument zero-fills added space: 65 gives the full signature plus one zero byte,
    // while 63 cuts off its last byte.
    signature.setSize (length, true);
    return signedlist::envelopeText (signedlist::kFormatTag, validPayloadBase64(), signedlist::base64 (signature));
}

const char* const kNotManifest = "not a Quorvane update manifest";
// Comes with the same code as kNotManifest, Refusal::notManifest, so only the message tells the
// two apart.
const char* const kNotBase64 = "the update list's payload is not base64";
// Means that the signature could not be read as 64 bytes, because of its base64 or its length.
// kNotVerified has the same code but is for a signature of the right shape that does not match.
const char* const kMalformed = "the update list's signature is malformed";
const char* const kNotVerified = "the update list's signature does not verify";

// Each case spoils one thing and keeps the others valid where it can, so the expected message
// points at a single check. An empty signature counts as unsigned, like a missing one, whereas an
// empty payload counts as bad base64. In noPayloadButSigned a signature is present, yet the absent
// payload decides the outcome.
const EnvelopeCase envelopeCases[] = {
    { "notJson", [] (const KeyPair&) { return juce::String ("hello"); }, Refusal::notManifest, kNotManifest },
    { "emptyText", [] (const KeyPair&) { return juce::String(); }, Refusal::notManifest, kNotManifest },
    { "jsonArray", [] (const KeyPair&) { return juce::String ("[1,2]"); }, Refusal::notManifest, kNotManifest },
    { "jsonNumber", [] (const KeyPair&) { return juce::String ("42"); }, Refusal::notManifest, kNotManifest },
    { "otherFormatNumber",
      [] (const KeyPair& k) { return signedlist::envelopeText ("qor-update-manifest/2", validPayloadBase64(), validSignatureBase64 (k)); },
      Refusal::notManifest, kNotManifest },
    { "noFormat",
      [] (const KeyPair& k) { return R"({"payload":")" + validPayloadBase64() + R"(","signature":")" + validSignatureBase64 (k) + "\"}"; },
      Refusal::notManifest, kNotManifest },
    { "payloadNotAString",
      [] (const KeyPair& k) { return R"({"format":"qor-update-manifest/1","payload":5,"signature":")" + validSignatureBase64 (k) + "\"}"; },
      Refusal::notManifest, kNotManifest },
    { "noPayloadButSigned",
      [] (const KeyPair& k) { return R"({"format":"qor-update-manifest/1","signature":")" + validSignatureBase64 (k) + "\"}"; },
      Refusal::notManifest, kNotManifest },
    { "noSignature",
      [] (const KeyPair&) { return R"({"format":"qor-update-manifest/1","payload":")" + validPayloadBase64() + "\"}"; },
      Refusal::notSigned, "the update list is not signed" },
    { "emptySignature",
      [] (const KeyPair&) { return signedlist::envelopeText (signedlist::kFormatTag, validPayloadBase64(), ""); },
      Refusal::notSigned, "the update list is not signed" },
    { "emptyPayload",
      [] (const KeyPair& k) { return signedlist::envelopeText (signedlist::kFormatTag, "", validSignatureBase64 (k)); },
      Refusal::notManifest, kNotBase64 },
    { "payloadNotBase64",
      [] (const KeyPair& k) { return signedlist::envelopeText (signedlist::kFormatTag, "e30=!", validSignatureBase64 (k)); },
      Refusal::notManifest, kNotBase64 },
    { "signatureNotBase64",
      [] (const KeyPair&) { return signedlist::envelopeText (signedlist::kFormatTag, validPayloadBase64(), "****"); },
      Refusal::badSignature, kMalformed },
    { "signature63Bytes", [] (const KeyPair& k) { return withSignatureOfLength (k, 63); }, Refusal::badSignature, kMalformed },
    { "signature65Bytes", [] (const KeyPair& k) { return withSignatureOfLength (k, 65); }, Refusal::badSignature, kMalformed },
    { "signedByAnotherKey",
      [] (const KeyPair&) { return signedlist::signedEnvelope (payloadWith (kGoodInstaller), KeyPair::make()); },
      Refusal::badSignature, kNotVerified },
    { "flippedPayloadByte",
      [] (const KeyPair& k)
      {
          auto payload = signedlist::bytesOf (payloadWith (kGoodInstaller));
          // Signed before the flip; signing afterwards would cover the changed byte and the
          // envelope would verify.
          const auto signature = signedlist::signatureOver (payload, k);
          // Byte 20 is the colon after "issued", 0x3a, and the flip makes it a semicolon, 0x3b.
          // That also breaks the JSON, so getting kNotVerified and not a content error shows that
          // the signature is checked before the payload is parsed.
          payload[20] = static_cast<char> (payload[20] ^ 0x01);
          return signedlist::envelopeText (signedlist::kFormatTag, signedlist::base64 (payload), signedlist::base64 (signature));
      },
      Refusal::badSignature, kNotVerified },
    { "signatureOverBase64Text",
      [] (const KeyPair& k)
      {
          const auto payloadBase64 = validPayloadBase64();
          // The signature covers the base64 characters as they stand in the envelope. It is
          // genuine for those bytes, but the reader checks the decoded payload.
          const auto signature = signedlist::signatureOver (signedlist::bytesOf (payloadBase64), k);
          return signedlist::envelopeText (signedlist::kFormatTag, payloadBase64, signedlist::base64 (signature));
      },
      Refusal::badSignature, kNotVerified },
    { "signatureWithoutFormatTag",
      [] (const KeyPair& k)
      {
          const auto payload = signedlist::bytesOf (payloadWith (kGoodInstaller));
          juce::MemoryBlock signature (crypto_sign_BYTES);
          // Calls libsodium directly to sign the bare payload with the right key. The null pointer
          // skips the length output, which is not needed because a detached signature has the
          // fixed size crypto_sign_BYTES.
          crypto_sign_detached (static_cast<unsigned char*> (signature.getData()), nullptr,
                                static_cast<const unsigned char*> (payload.getData()), payload.getSize(), k.secretKey.data());
          return signedlist::envelopeText (signedlist::kFormatTag, validPayloadBase64(), signedlist::base64 (signature));
      },
      Refusal::badSignature, kNotVerified },
    // juce::String would step past the end of the invalid sequence.
    { "invalidUtf8",
      [] (const KeyPair&)
      {
          // 0xff never occurs in valid UTF-8. Taking one off sizeof leaves out the literal's
          // terminating NUL.
          const char bytes[] = "{\"format\":\"qor-update-manifest/1\",\"payload\":\"\xff\xff\xff\xff\xff\xff\"}";
          return juce::MemoryBlock (bytes, sizeof (bytes) - 1).toString();
      },
      Refusal::notManifest, kNotManifest },
    // juce::JSON would recurse once per level and run off the worker's stack.
    { "nestedAMegabyteDeep",
      [] (const KeyPair&) { return juce::String::repeatedString ("[", 1048576); },
      Refusal::notManifest, kNotManifest },
    // juce::JSON would overflow a signed 64-bit accumulator on this number.
    { "integerBeyond64Bits",
      [] (const KeyPair& k)
      {
          // The format, payload and signature are all good here, so the refusal can come only from
          // the extra member n.
          return R"({"format":"qor-update-manifest/1","n":123456789012345678901234567890,"payload":")" + validPayloadBase64()
               + R"(","signature":")" + validSignatureBase64 (k) + "\"}";
      },
      Refusal::notManifest, kNotManifest },
    // juce::JSON would overflow its int exponent on this number.
    { "exponentBeyondInt",
      [] (const KeyPair& k)
      {
          // Again a complete and correctly signed envelope, in which only the exponent of n is out
          // of bounds.
          return R"({"format":"qor-update-manifest/1","n":1e99999999999,"payload":")" + validPayloadBase64()
               + R"(","signature":")" + validSignatureBase64 (k) + "\"}";
      },
      Refusal::notManifest, kNotManifest },
};

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface. TestWithParam would add a second testing::Test base.
class EnvelopeRefusal : public ManifestReader, public testing::WithParamInterface<EnvelopeCase>
{
};

TEST_P (EnvelopeRefusal, GivesTheCodeAndMessage)
{
    const auto& c = GetParam();
    // Passes the same keys that open verifies with, so a case that signs with its argument gets a
    // matching signature.
    const auto opened = open (c.text (keys));
    EXPECT_EQ (opened.refusal, c.refusal);
    EXPECT_EQ (opened.message, juce::String (c.message));
    // A refusal must hand over no products and no hosts, so that a caller cannot act on part of a
    // refused list.
    EXPECT_TRUE (opened.manifest.products.empty());
    EXPECT_TRUE (opened.manifest.allowedHosts.isEmpty());
}

INSTANTIATE_TEST_SUITE_P (Cases, EnvelopeRefusal, testing::ValuesIn (envelopeCases),
                          [] (const auto& info) { return std::string (info.param.name); });

// One payload that openSigned wraps in a valid envelope, so only its content can cause a refusal.
struct PayloadCase
{
    const char* name;
    juce::String payload;
    const char* message; // nullptr: accepted

    friend void PrintTo (const PayloadCase& c, std::ostream* os) { *os << c.name; }
};

// Also the answer for a payload that is not an object or not JSON at all, since neither yields a
// schema number.
const char* const kSchema = "unknown update list schema";
// Given when no usable host is left, not only when the member is absent: entries that are empty,
// contain a capital or are not strings do not count.
const char* const kNoHosts = "the update list names no download hosts";
const char* const kNoProducts = "the update list has no products";
// Installer messages start with the product key and the platform key. A missing url or an
// installer that is not an object ends up here too, because the url is the first thing checked.
const char* const kNotHttpsHost = "Prod win-x64: the installer is not https on an allowed host";
// The size must be a JSON integer from 1 to 4294967296, both included. 1.0 and "10" are refused
// although they could be converted.
const char* const kNoSize = "Prod win-x64: no size";
// The hash must be exactly 64 lower-case hex digits.
const char* const kNoSha = "Prod win-x64: no sha256";

// The schema is converted before it is compared, so 1.5 and "1" both pass as 1, while the
// installer size allows no conversion. The host must match exactly, so cdn.example.com and port
// 8443 are both refused. The two CheckedBefore cases contain several errors at once and fix the
// order url, size, sha256. The hash cases change kSha by the least possible: substring (1) leaves
// 63 digits, adding "a" makes 65, and replaceSection puts a "g" in the first place.
const PayloadCase payloadCases[] = {
    { "valid", payloadWith (kGoodInstaller), nullptr },
    { "schema2", R"({"schema":2,"allowed_hosts":["dl.example.com"],"products":{}})", kSchema },
    { "schemaMissing", R"({"allowed_hosts":["dl.example.com"],"products":{}})", kSchema },
    { "schemaHugeDouble", R"({"schema":1e300,"allowed_hosts":["dl.example.com"],"products":{}})", kSchema },
    { "schemaConvertsFromFraction", R"({"schema":1.5,"allowed_hosts":["dl.example.com"],"products":{}})", nullptr },
    { "schemaConvertsFromText", R"({"schema":"1","allowed_hosts":["dl.example.com"],"products":{}})", nullptr },
    { "payloadIsArray", "[1]", kSchema },
    { "payloadNotJson", "schema=1", kSchema },
    { "hostsOnlyCapitalOrEmpty", R"({"schema":1,"allowed_hosts":["Dl.example.com",""],"products":{}})", kNoHosts },
    { "hostsNotStrings", R"({"schema":1,"allowed_hosts":[1,null,["dl.example.com"]],"products":{}})", kNoHosts },
    { "hostsMissing", R"({"schema":1,"products":{}})", kNoHosts },
    { "hostsNotAnArray", R"({"schema":1,"allowed_hosts":"dl.example.com","products":{}})", kNoHosts },
    { "productsMissing", R"({"schema":1,"allowed_hosts":["dl.example.com"]})", kNoProducts },
    { "productsAnArray", R"({"schema":1,"allowed_hosts":["dl.example.com"],"products":[]})", kNoProducts },
    { "productsEmpty", productsWith ("{}"), nullptr },
    { "productWithoutName", productsWith (R"({"Prod":{"version":"1.0","platforms":{}}})"), "Prod: no name or version" },
    { "productEmptyName", productsWith (R"({"Prod":{"name":"","version":"1.0","platforms":{}}})"), "Prod: no name or version" },
    { "productBadVersion", productsWith (R"({"Prod":{"name":"P","version":"1.0-beta","platforms":{}}})"), "Prod: no name or version" },
    { "productNotAnObject", productsWith (R"({"Prod":"1.0"})"), "Prod: no name or version" },
    { "pageNotHttps", productsWith (R"({"Prod":{"name":"P","version":"1.0","page":"http://x.com/","platforms":{}}})"), "Prod: the page is not https" },
    { "pageHttps", productsWith (R"({"Prod":{"name":"P","version":"1.0","page":"https://x.com/","platforms":{}}})"), nullptr },
    { "platformsMissing", productsWith (R"({"Prod":{"name":"P","version":"1.0"}})"), "Prod: no platforms" },
    { "platformsAnArray", productsWith (R"({"Prod":{"name":"P","version":"1.0","platforms":[]}})"), "Prod: no platforms" },
    { "platformsEmpty", productsWith (R"({"Prod":)" + kGoodProduct + "}"), nullptr },
    { "installerPlainHttp", payloadWith (installer ("http://dl.example.com/p.exe", "10", kSha)), kNotHttpsHost },
    { "installerUnlistedHost", payloadWith (installer ("https://cdn.example.com/p.exe", "10", kSha)), kNotHttpsHost },
    { "installerOtherPort", payloadWith (installer ("https://dl.example.com:8443/p.exe", "10", kSha)), kNotHttpsHost },
    { "installerVerticalTab", payloadWith (installer ("https://dl.example.com/p\\u000b.exe", "10", kSha)), kNotHttpsHost },
    { "installerNoUrl", payloadWith (R"({"size":10,"sha256":")" + kSha + "\"}"), kNotHttpsHost },
    { "installerNotAnObject", payloadWith ("7"), kNotHttpsHost },
    { "urlCheckedBeforeSize", payloadWith (installer ("http://dl.example.com/p.exe", "0", "x")), kNotHttpsHost },
    { "size0", payloadWith (installer ("https://dl.example.com/p.exe", "0", kSha)), kNoSize },
    { "sizeMinus1", payloadWith (installer ("https://dl.example.com/p.exe", "-1", kSha)), kNoSize },
    { "size2Pow32Plus1", payloadWith (installer ("https://dl.example.com/p.exe", "4294967297", kSha)), kNoSize },
    { "sizeDecimal", payloadWith (installer ("https://dl.example.com/p.exe", "1.0", kSha)), kNoSize },
    { "sizeText", payloadWith (installer ("https://dl.example.com/p.exe", "\"10\"", kSha)), kNoSize },
    { "sizeMissing", payloadWith (R"({"url":"https://dl.example.com/p.exe","sha256":")" + kSha + "\"}"), kNoSize },
    { "size1", payloadWith (installer ("https://dl.example.com/p.exe", "1", kSha)), nullptr },
    { "size2Pow32", payloadWith (installer ("https://dl.example.com/p.exe", "4294967296", kSha)), nullptr },
    { "sizeCheckedBeforeSha", payloadWith (installer ("https://dl.example.com/p.exe", "0", "x")), kNoSize },
    { "shaInCapitals", payloadWith (installer ("https://dl.example.com/p.exe", "10", kSha.toUpperCase())), kNoSha },
    { "sha63Digits", payloadWith (installer ("https://dl.example.com/p.exe", "10", kSha.substring (1))), kNoSha },
    { "sha65Digits", payloadWith (installer ("https://dl.example.com/p.exe", "10", kSha + "a")), kNoSha },
    { "shaNotHex", payloadWith (installer ("https://dl.example.com/p.exe", "10", kSha.replaceSection (0, 1, "g"))), kNoSha },
    { "minOsNotAVersion",
      payloadWith (R"({"url":"https://dl.example.com/p.exe","size":10,"sha256":")" + kSha + R"(","min_os":"twelve"})"),
      "Prod win-x64: min_os is not a version" },
    { "minOsVersion", payloadWith (R"({"url":"https://dl.example.com/p.exe","size":10,"sha256":")" + kSha + R"(","min_os":"12"})"), nullptr },
};

class PayloadContent : public ManifestReader, public testing::WithParamInterface<PayloadCase>
{
};

TEST_P (PayloadContent, IsAcceptedOrRefusedAsAWhole)
{
    const auto& c = GetParam();
    // The signature is always good here, so whatever is refused has passed the envelope checks.
    const auto opened = openSigned (c.payload);

    if (c.message == nullptr)
    {
        // Streams the message so that a wrongly refused payload says why in the test output.
        EXPECT_EQ (opened.refusal, Refusal::none) << opened.message;
        EXPECT_TRUE (opened.message.isEmpty());
        return;
    }

    // Content failures share this one code, and only the message tells them apart.
    EXPECT_EQ (opened.refusal, Refusal::badContent);
    EXPECT_EQ (opened.message, juce::String (c.message));
    EXPECT_TRUE (opened.manifest.products.empty());
    EXPECT_TRUE (opened.manifest.allowedHosts.isEmpty());
}

INSTANTIATE_TEST_SUITE_P (Cases, PayloadContent, testing::ValuesIn (payloadCases),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST_F (ManifestReader, SignedPayloadOfInvalidUtf8IsAnUnknownSchema)
{
    // 0xf0 0x9f starts a four-byte character that the closing quote cuts short. The schema is 1 as
    // written, so the refusal shows that the bad bytes spoil the whole payload and not just
    // issued.
    const char bytes[] = "{\"schema\":1,\"issued\":\"\xf0\x9f\"}";
    const juce::MemoryBlock payload (bytes, sizeof (bytes) - 1);
    // Base64 carries the broken bytes, so the envelope itself stays valid text. The signature
    // covers those same bytes and verifies, which lets the test reach the content stage.
    const auto opened = open (signedlist::envelopeText (signedlist::kFormatTag, signedlist::base64 (payload),
                                                        signedlist::base64 (signedlist::signatureOver (payload, keys))));
    EXPECT_EQ (opened.refusal, Refusal::badContent);
    EXPECT_EQ (opened.message, "unknown update list schema");
}

TEST_F (ManifestReader, ReadsEveryFieldOfAnAcceptedList)
{
    // Mixes in things the reader has to pass over without refusing the list: the unknown members
    // ignored and extra, and three unusable host entries.
    const auto opened = openSigned (R"({"schema":1,"issued":"2026-02-03T04:05:06Z","ignored":true,
        "allowed_hosts":["dl.example.com","Skipped.example.com","",7,"cdn.example.com"],
        "products":{"Prod":{"name":"Prod Name","notes":"Fixes.","page":"https://x.com/p","version":"v01.2","extra":1,
          "platforms":{"win-x64":{"url":"https://cdn.example.com/w.exe","size":4294967296,"sha256":")" + kSha + R"(","min_os":"010.0"},
                       "mac-universal":{"url":"https://dl.example.com/m.pkg","size":5,"sha256":")" + kSha + R"("}}},
          "Other":{"name":"O","version":"2","platforms":{}}}})");

    ASSERT_EQ (opened.refusal, Refusal::none) << opened.message;
    const auto& manifest = opened.manifest;
    EXPECT_EQ (manifest.issued, "2026-02-03T04:05:06Z");
    // "Skipped.example.com" is dropped for its capital, "" for being empty and 7 for not being a
    // string. The other two keep their payload order.
    EXPECT_EQ (manifest.allowedHosts, juce::StringArray ({ "dl.example.com", "cdn.example.com" }));
    ASSERT_EQ (manifest.products.size(), 2u);

    const auto& release = manifest.products.at ("Prod");
    // Comes from the key in the products object, whereas name comes from the member inside the
    // entry.
    EXPECT_EQ (release.product, "Prod");
    EXPECT_EQ (release.name, "Prod Name");
    EXPECT_EQ (release.notes, "Fixes.");
    EXPECT_EQ (release.page, "https://x.com/p");
    // Written as "v01.2" in the payload: the leading v and the leading zero do not survive
    // parsing.
    EXPECT_EQ (release.version.toString(), "1.2");
    ASSERT_EQ (release.platforms.size(), 2u);

    const auto& windows = release.platforms.at ("win-x64");
    EXPECT_EQ (windows.url, "https://cdn.example.com/w.exe");
    // 2 to the power of 32, the largest size accepted, which would not fit in 32 bits.
    EXPECT_EQ (windows.size, std::int64_t { 4294967296 });
    EXPECT_EQ (windows.sha256, kSha);
    EXPECT_EQ (windows.minOs, "010.0"); // kept as written
    // A missing min_os is read as empty text, not as an error.
    EXPECT_EQ (release.platforms.at ("mac-universal").minOs, "");

    // A product without any installer stays in the list.
    EXPECT_TRUE (manifest.products.at ("Other").platforms.empty());
}

// Products that hold at least one error, with the message of the failure that has to be reported.
// Unlike in PayloadCase, message is never null here.
struct OrderCase
{
    const char* name;
    juce::String products;
    const char* message;

    friend void PrintTo (const OrderCase& c, std::ostream* os) { *os << c.name; }
};

// Where two entries are bad, the one written first is reported: zeta before alpha, and win-x64
// before mac-universal. Walking the entries in sorted key order would name the other one in both
// cases. The remaining cases put a valid entry first, to show that it does not rescue the list.
const OrderCase orderCases[] = {
    { "validProductThenNameless",
      R"({"Good":)" + kGoodProduct + R"(,"Bad":{"version":"1.0","platforms":{}}})", "Bad: no name or version" },
    { "productsInPayloadOrderNotSorted",
      R"({"zeta":{"version":"1"},"alpha":{"version":"1"}})", "zeta: no name or version" },
    { "platformsInPayloadOrderNotSorted",
      R"({"P":{"name":"P","version":"1","platforms":{"win-x64":{"size":1},"mac-universal":{"size":1}}}})",
      "P win-x64: the installer is not https on an allowed host" },
    { "goodPlatformThenBadOne",
      R"({"P":{"name":"P","version":"1","platforms":{"a":)" + kGoodInstaller + R"(,"b":{"url":"https://dl.example.com/b","size":0}}}})",
      "P b: no size" },
};

class FirstFailure : public ManifestReader, public testing::WithParamInterface<OrderCase>
{
};

TEST_P (FirstFailure, InPayloadOrderRefusesTheWholeList)
{
    const auto& c = GetParam();
    const auto opened = openSigned (productsWith (c.products));
    EXPECT_EQ (opened.refusal, Refusal::badContent);
    EXPECT_EQ (opened.message, juce::String (c.message));
    // Holds even where a valid product or platform was read before the bad one.
    EXPECT_TRUE (opened.manifest.products.empty());
}

INSTANTIATE_TEST_SUITE_P (Cases, FirstFailure, testing::ValuesIn (orderCases),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST (CoreDetail, RefuseCarriesCodeAndMessageOnly)
{
    // Any refusal built this way has an empty manifest, which is what the table tests above expect
    // of refused lists.
    const auto opened = core_detail::refuse (Refusal::badContent, "why");
    EXPECT_EQ (opened.refusal, Refusal::badContent);
    EXPECT_EQ (opened.message, "why");
    EXPECT_TRUE (opened.manifest.products.empty());
    EXPECT_TRUE (opened.manifest.allowedHosts.isEmpty());
}

TEST (CoreDetail, IsHex64AcceptsOnlyLowerCaseHexOfLength64)
{
    // 16 digits repeated 4 times give 64, and they cover every allowed character.
    EXPECT_TRUE (core_detail::isHex64 (juce::String::repeatedString ("0123456789abcdef", 4)));
    EXPECT_FALSE (core_detail::isHex64 (juce::String::repeatedString ("0123456789ABCDEF", 4)));
    EXPECT_FALSE (core_detail::isHex64 (juce::String::repeatedString ("a", 63)));
    EXPECT_FALSE (core_detail::isHex64 (juce::String::repeatedString ("a", 65)));
    // The length is a correct 64 here, so only the trailing space can cause the refusal.
    EXPECT_FALSE (core_detail::isHex64 (juce::String::repeatedString ("a", 63) + " "));
    EXPECT_FALSE (core_detail::isHex64 ({}));
}
} // namespace
