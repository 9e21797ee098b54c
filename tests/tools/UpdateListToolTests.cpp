/*
 * Runs the built update-list program on files in a scratch folder and checks its output, its exit
 * code and the files it leaves. SetUp gives each test a fresh folder, payload and key pair, so
 * nothing carries over. One table holds runs that must fail without changing the folder; the other
 * hands the same bytes to the program's verify and to openDownloadedList and expects the same
 * answer. The second table's lists are signed in the test itself, because the program refuses to
 * sign malformed ones.
 */
#include "support/ScratchFolder.h"
#include "support/SignedList.h"
#include "support/ToolRun.h"

#include "update/ManifestReader.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

using namespace quorvane::update;

namespace
{
// A payload the reader accepts; 32 times "0f" gives the 64 hex digits of a SHA-256. The table
// listCases uses this text while it is being initialised, so this must stay above it in the file.
const juce::String kPayload = R"({"schema":1,"issued":"today","allowed_hosts":["dl.example.com"],"products":{"ClamorexMegaphone":{"name":"Hollerdyne","version":"1.2.0","platforms":{"win-x64":{"url":"https://dl.example.com/a.exe","size":10,"sha256":")"
                            + juce::String::repeatedString ("0f", 32) + R"("}}}}})";

// A scratch folder with a key pair made by the tool.
class UpdateListTool : public testing::Test
{
protected:
    // Members are initialised in the order they are declared, so the folder must stay ahead of the
    // paths built from it.
    juce::File folder = makeScratchFolder ("hollerdyne-update-list-test");
    juce::File privateKey = folder.getChildFile ("signing.key");
    juce::File publicKey = folder.getChildFile ("signing.pub");
    juce::File payload = folder.getChildFile ("payload.json");
    juce::File envelope = folder.getChildFile ("manifest.json");
    // Kept so that a test can look at what keygen printed.
    ToolRun keygenRun;

    void SetUp() override
    {
        // makeScratchFolder does not report a failure, so it is caught here. A failed assertion in
        // SetUp also keeps the test body from running.
        ASSERT_TRUE (folder.isDirectory());
        ASSERT_TRUE (payload.replaceWithText (kPayload));
        keygenRun = run ({ "keygen", privateKey.getFullPathName(), publicKey.getFullPathName() });
        ASSERT_EQ (keygenRun.exitCode, 0) << keygenRun.output;
    }

    void TearDown() override { folder.deleteRecursively(); }

    // The tool's output without the white space around it.
    static ToolRun run (const juce::StringArray& arguments)
    {
        auto result = runTool (HOLLERDYNE_UPDATE_LIST_TOOL, arguments);
        result.output = result.output.trim();
        return result;
    }

    // The same with no room to write: every write to a file fails, as on a full disk.
    static ToolRun runWithoutRoom (const juce::StringArray& arguments)
    {
        // The zero file size limit makes writes fail, and ignoring XFSZ turns the signal that
        // would end the process into an ordinary write error. Both survive exec. The limit does
        // not apply to pipes, so the error message still gets out. The tool's path arrives as $0
        // and the rest as "$@", which keeps paths with spaces whole.
        juce::StringArray command { "-c", "trap '' XFSZ; ulimit -f 0; exec \"$0\" \"$@\"",
                                    HOLLERDYNE_UPDATE_LIST_TOOL };
        command.addArray (arguments);
        auto result = runTool ("/bin/sh", command);
        result.output = result.output.trim();
        return result;
    }

    // Every file under the folder, hidden ones too, with its bytes.
    std::map<juce::String, juce::MemoryBlock> folderContents() const
    {
        std::map<juce::String, juce::MemoryBlock> files;

        // The search goes into subfolders and the key is the relative path, so a temporary file
        // left anywhere under the folder counts as a difference.
        for (const auto& entry : juce::RangedDirectoryIterator (folder, true))
            entry.getFile().loadFileAsData (files[entry.getFile().getRelativePathFrom (folder)]);

        return files;
    }

    // Signs the payload file as it stands at the call, so a test can rewrite it first.
    ToolRun sign() const { return run ({ "sign", payload.getFullPathName(), privateKey.getFullPathName(), envelope.getFullPathName() }); }
};

TEST_F (UpdateListTool, KeygenWritesAPrivateFileOnlyTheOwnerCanRead)
{
    struct stat info {};
    ASSERT_EQ (stat (privateKey.getFullPathName().toRawUTF8(), &info), 0);
    // The mask drops the file type bits; 0600 is read and write for the owner and nothing for
    // group or others.
    EXPECT_EQ (info.st_mode & 0777, 0600u);

    const auto secretHex = privateKey.loadFileAsString().trim();
    const auto publicHex = publicKey.loadFileAsString().trim();
    // Two hex digits for each byte: the 64-byte secret key gives 128 and the 32-byte public key
    // gives 64.
    EXPECT_EQ (secretHex.length(), 128);
    EXPECT_EQ (publicHex.length(), 64);
    EXPECT_TRUE (secretHex.endsWith (publicHex)); // libsodium keeps the public half at the end
    // Only the first 64 digits are secret. The rest is the public key, which the output does show,
    // so searching for the whole text would prove less.
    EXPECT_FALSE (keygenRun.output.contains (secretHex.substring (0, 64)));
    EXPECT_TRUE (keygenRun.output.contains (publicHex));
}

TEST_F (UpdateListTool, KeygenNeverReplacesAKey)
{
    const auto before = privateKey.loadFileAsString();
    // The public path is a new one, so the refusal can only be about the private key file that
    // already exists.
    const auto again = run ({ "keygen", privateKey.getFullPathName(), folder.getChildFile ("other.pub").getFullPathName() });
    EXPECT_NE (again.exitCode, 0);
    EXPECT_EQ (again.output, "update-list: will not replace an existing key file");
    EXPECT_EQ (privateKey.loadFileAsString(), before);
}

TEST_F (UpdateListTool, SignedListVerifiesHereAndInThePlugIn)
{
    const auto signing = sign();
    ASSERT_EQ (signing.exitCode, 0) << signing.output;

    const auto verifying = run ({ "verify", envelope.getFullPathName(), publicKey.getFullPathName() });
    EXPECT_EQ (verifying.exitCode, 0);
    EXPECT_EQ (verifying.output, "ok");

    std::array<unsigned char, 32> key {};
    const auto hex = publicKey.loadFileAsString().trim();

    // Two digits make one byte, and the end index is exclusive: for i = 1, substring (2, 4) gives
    // the second byte.
    for (int i = 0; i < 32; ++i)
        key[(size_t) i] = static_cast<unsigned char> (hex.substring (i * 2, i * 2 + 2).getHexValue32());

    juce::MemoryBlock bytes;
    ASSERT_TRUE (envelope.loadFileAsData (bytes));
    // The same envelope and key, now read by the update code instead of the program.
    const auto opened = openDownloadedList (bytes, key);
    ASSERT_EQ (opened.refusal, Refusal::none) << opened.message;
    EXPECT_EQ (opened.manifest.products.at ("ClamorexMegaphone").version.toString(), "1.2.0");
}

TEST_F (UpdateListTool, VerifyPrintsTheRefusal)
{
    ASSERT_EQ (sign().exitCode, 0);
    const auto otherPublic = folder.getChildFile ("other.pub");
    // A second genuine key pair, so the refusal is about the signature and not about an unreadable
    // key file.
    ASSERT_EQ (run ({ "keygen", folder.getChildFile ("other.key").getFullPathName(), otherPublic.getFullPathName() }).exitCode, 0);

    const auto wrongKey = run ({ "verify", envelope.getFullPathName(), otherPublic.getFullPathName() });
    EXPECT_EQ (wrongKey.exitCode, 1);
    EXPECT_EQ (wrongKey.output, "the update list's signature does not verify");

    // Well-formed JSON, but an array and not an envelope object. The right key is used, so only
    // the form can be at fault.
    envelope.replaceWithText ("[]");
    const auto notEnvelope = run ({ "verify", envelope.getFullPathName(), publicKey.getFullPathName() });
    EXPECT_EQ (notEnvelope.exitCode, 1);
    EXPECT_EQ (notEnvelope.output, "not a Quorvane update manifest");
}

TEST_F (UpdateListTool, SignRefusesAListThePlugInWouldRefuse)
{
    // The version "x" is not a version number. The program has to find this before it writes, and
    // gives the reader's reason after its own prefix.
    payload.replaceWithText (R"({"schema":1,"allowed_hosts":["dl.example.com"],"products":{"P":{"name":"P","version":"x"}}})");
    const auto signing = sign();
    EXPECT_EQ (signing.exitCode, 1);
    EXPECT_EQ (signing.output, "update-list: the list would be refused: P: no name or version");
    // This test signs nothing beforehand, so an envelope here could only come from the refused
    // run.
    EXPECT_FALSE (envelope.exists());
}

juce::MemoryBlock joined (std::initializer_list<juce::MemoryBlock> parts)
{
    juce::MemoryBlock bytes;

    for (const auto& part : parts)
        bytes.append (part.getData(), part.getSize());

    return bytes;
}

juce::MemoryBlock rawBytes (const char* bytes)
{
    // Stops at the first null, so this suits only byte strings without one.
    return { bytes, std::strlen (bytes) };
}

// BMP text in UTF-16, behind its byte-order mark when one is asked for.
juce::MemoryBlock utf16 (const juce::String& text, bool bigEndian, bool withMark)
{
    juce::MemoryOutputStream out;
    // Each character becomes one 16-bit unit: "{" is 7b 00 in little-endian order and 00 7b in
    // big-endian. The cast would cut off the upper bits of a character above U+FFFF.
    const auto write = [&] (juce::juce_wchar unit)
    { bigEndian ? out.writeShortBigEndian (static_cast<short> (unit)) : out.writeShort (static_cast<short> (unit)); };

    // The mark goes through the same writer, so it comes out as ff fe or fe ff to match the text.
    if (withMark)
        write (0xfeff);

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        write (*p);

    return out.getMemoryBlock();
}

juce::MemoryBlock filler (size_t size)
{
    juce::MemoryBlock bytes (size);
    // A letter needs no escaping, so the filler can stand inside a JSON string.
    bytes.fillWith ('x');
    return bytes;
}

// The JSON object with an ignored field in front that holds the bytes.
juce::MemoryBlock withNote (const juce::MemoryBlock& note, const juce::String& object)
{
    // The object's own opening brace is dropped, as the prefix brings one: {"a":1} with the note x
    // becomes {"note":"x","a":1}. The note goes in unescaped, so it must not hold a quote or a
    // backslash, and the object needs at least one field after the comma.
    return joined ({ rawBytes ("{\"note\":\""), note, signedlist::bytesOf ("\"," + object.substring (1)) });
}

juce::MemoryBlock withByteOrderMark (const juce::String& text)
{
    // These three bytes are U+FEFF in UTF-8.
    return joined ({ rawBytes ("\xef\xbb\xbf"), signedlist::bytesOf (text) });
}

bool writeBytes (const juce::File& file, const juce::MemoryBlock& bytes)
{
    return file.replaceWithData (bytes.getData(), bytes.getSize());
}

TEST_F (UpdateListTool, FailedRunsGiveOneLineErrorsAndLoseNothing)
{
    const auto missing = folder.getChildFile ("missing.json");
    const auto malformedKey = folder.getChildFile ("bad.key");
    malformedKey.replaceWithText ("not hex");

    const auto keyLink = folder.getChildFile ("link.key");
    // The link has a path of its own but leads to the private key, so comparing paths as text
    // would not reveal that writing there destroys the key.
    ASSERT_TRUE (privateKey.createSymbolicLink (keyLink, false));
    const auto payloadHardLink = folder.getChildFile ("hard.json");
    // A hard link has no target to follow; both names are the same file, which only the file's
    // identity can show.
    ASSERT_EQ (::link (payload.getFullPathName().toRawUTF8(), payloadHardLink.getFullPathName().toRawUTF8()), 0);

    const auto withMark = folder.getChildFile ("mark.json");
    const auto inUtf16 = folder.getChildFile ("utf16.json");
    const auto overlong = folder.getChildFile ("overlong.json");
    const auto tenMegabytes = folder.getChildFile ("ten-megabytes.json");
    const auto tooLargeEnveloped = folder.getChildFile ("too-large-enveloped.json");
    ASSERT_TRUE (writeBytes (withMark, withByteOrderMark (kPayload)));
    ASSERT_TRUE (writeBytes (inUtf16, utf16 (kPayload, false, true)));
    // The bytes c0 af are an overlong form of "/", which UTF-8 forbids.
    ASSERT_TRUE (writeBytes (overlong, withNote (rawBytes ("\xc0\xaf"), kPayload)));
    ASSERT_TRUE (writeBytes (tenMegabytes, withNote (filler (10 * 1000 * 1000), kPayload)));
    // The payload itself is below the limit of 1048576 bytes, but base64 turns 3 bytes into 4:
    // 800000 becomes about 1066667, which is above it.
    ASSERT_TRUE (writeBytes (tooLargeEnveloped, withNote (filler (800 * 1000), kPayload))); // a third more as base64

    // An earlier list, which no failed run may touch.
    ASSERT_EQ (sign().exitCode, 0);

    const auto newKey = folder.getChildFile ("new.key");
    const auto newPublic = folder.getChildFile ("new.pub");
    // Nothing creates this folder. When the public key cannot be written, the new private key must
    // not stay behind, and the folder comparison would show it.
    const auto publicInMissingFolder = folder.getChildFile ("missing/new.pub");
    const auto listInMissingFolder = folder.getChildFile ("missing/manifest.json");

    const auto earlier = envelope.getFullPathName();
    // Varies only the payload and the destination; rows that need another key spell out their
    // arguments.
    const auto signOnto = [&] (const juce::File& from, const juce::String& to)
    { return juce::StringArray { "sign", from.getFullPathName(), privateKey.getFullPathName(), to }; };
    const auto cannotWrite = [] (const juce::File& file) { return "update-list: cannot write " + file.getFullPathName(); };

    const juce::String refused = "update-list: the list would be refused: ";
    const juce::String overKey = "update-list: will not write the list over the private key file";
    const juce::String overPayload = "update-list: will not write the list over the payload file";

    struct Case
    {
        const char* name;
        juce::StringArray arguments;
        juce::String output;
        int exitCode;
        // Chooses runWithoutRoom for the row.
        bool withoutRoom = false;
    };

    // The signOver rows reach the key or the payload by its plain path, through dot segments and
    // through links, and expect the same refusal each time. The folder "sub" is never created, yet
    // that path still has to be recognised as the payload. In keygenOneFileForBoth the second
    // write meets the file the first one made, and that file must be gone afterwards.
    const Case cases[] = {
        { "signMissingPayload", signOnto (missing, earlier), "update-list: cannot read " + missing.getFullPathName(), 1 },
        { "signMissingKey", { "sign", payload.getFullPathName(), missing.getFullPathName(), earlier },
          "update-list: cannot read " + missing.getFullPathName(), 1 },
        { "signMalformedKey", { "sign", payload.getFullPathName(), malformedKey.getFullPathName(), earlier },
          "update-list: " + malformedKey.getFullPathName() + " is not a private key file", 1 },
        { "signWithPublicKey", { "sign", payload.getFullPathName(), publicKey.getFullPathName(), earlier },
          "update-list: " + publicKey.getFullPathName() + " is not a private key file", 1 },
        { "signOverTheKey", signOnto (payload, privateKey.getFullPathName()), overKey, 1 },
        { "signOverTheKeyByDotSegment", signOnto (payload, folder.getFullPathName() + "/./signing.key"), overKey, 1 },
        { "signOverTheKeyByLink", signOnto (payload, keyLink.getFullPathName()), overKey, 1 },
        { "signOverThePayload", signOnto (payload, payload.getFullPathName()), overPayload, 1 },
        { "signOverThePayloadByDotDot", signOnto (payload, folder.getFullPathName() + "/sub/../payload.json"), overPayload, 1 },
        { "signOverThePayloadByHardLink", signOnto (payload, payloadHardLink.getFullPathName()), overPayload, 1 },
        { "signIntoMissingFolder", signOnto (payload, listInMissingFolder.getFullPathName()), cannotWrite (listInMissingFolder), 1 },
        { "signWithoutRoom", signOnto (payload, earlier), cannotWrite (envelope), 1, true },
        { "signPayloadWithByteOrderMark", signOnto (withMark, earlier), refused + "unknown update list schema", 1 },
        { "signPayloadInUtf16", signOnto (inUtf16, earlier), refused + "unknown update list schema", 1 },
        { "signPayloadWithOverlongForm", signOnto (overlong, earlier), refused + "unknown update list schema", 1 },
        { "signTenMegabytePayload", signOnto (tenMegabytes, earlier), refused + "the reply was too large", 1 },
        { "signPayloadTooLargeOnceEnveloped", signOnto (tooLargeEnveloped, earlier), refused + "the reply was too large", 1 },
        { "keygenPublicIntoMissingFolder", { "keygen", newKey.getFullPathName(), publicInMissingFolder.getFullPathName() },
          cannotWrite (publicInMissingFolder), 1 },
        { "keygenOneFileForBoth", { "keygen", newKey.getFullPathName(), newKey.getFullPathName() }, cannotWrite (newKey), 1 },
        { "keygenWithoutRoom", { "keygen", newKey.getFullPathName(), newPublic.getFullPathName() }, cannotWrite (newKey), 1, true },
        { "verifyMissingEnvelope", { "verify", missing.getFullPathName(), publicKey.getFullPathName() },
          "update-list: cannot read " + missing.getFullPathName(), 1 },
        { "verifyMalformedKey", { "verify", payload.getFullPathName(), malformedKey.getFullPathName() },
          "update-list: " + malformedKey.getFullPathName() + " is not a public key file", 1 },
    };

    for (const auto& c : cases)
    {
        // Taken anew for each row, so damage done by one row is not blamed on the next.
        const auto before = folderContents();
        const auto result = c.withoutRoom ? runWithoutRoom (c.arguments) : run (c.arguments);
        EXPECT_EQ (result.output, c.output) << c.name;
        EXPECT_EQ (result.exitCode, c.exitCode) << c.name;
        // Compares names and bytes together, so the earlier list, both keys and the payload are
        // all covered.
        EXPECT_TRUE (folderContents() == before) << c.name << ": a file was changed, added or removed";
    }

    const auto usage = run ({ "frobnicate" });
    // An unknown command exits with 2, unlike the failed runs above, which exit with 1.
    EXPECT_EQ (usage.exitCode, 2);
    EXPECT_TRUE (usage.output.startsWith ("usage: update-list keygen"));
}

TEST_F (UpdateListTool, SignReplacesAnEarlierListWhole)
{
    ASSERT_TRUE (envelope.replaceWithText ("an earlier list"));
    ASSERT_EQ (sign().exitCode, 0);
    EXPECT_EQ (run ({ "verify", envelope.getFullPathName(), publicKey.getFullPathName() }).output, "ok");
    // A temporary file left by the replacement would make the count five.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 4); // the two keys, the payload and the list
}

using ListBytes = std::function<juce::MemoryBlock (const signedlist::KeyPair&)>;

// One list as bytes, as the server would send it; message nullptr: accepted.
struct ListCase
{
    // Also the end of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    // A function and not ready bytes, because each test makes its own keys long after the table is
    // built.
    ListBytes bytes;
    const char* message;

    // Lets GoogleTest print the row's name in its messages instead of the raw bytes of the struct.
    friend void PrintTo (const ListCase& c, std::ostream* os) { *os << c.name; }
};

// The test payload, signed.
juce::MemoryBlock goodList (const signedlist::KeyPair& keys)
{
    return signedlist::bytesOf (signedlist::signedEnvelope (kPayload, keys));
}

// A list around a payload of exactly these bytes, correctly signed.
ListBytes signedPayload (juce::MemoryBlock payload)
{
    // The payload is copied into the closure, which runs after this function has returned.
    return [payload] (const signedlist::KeyPair& keys)
    {
        // signedEnvelope takes text, but these payloads may be invalid UTF-8, so the steps are
        // done on the bytes.
        return signedlist::bytesOf (signedlist::envelopeText (signedlist::kFormatTag, signedlist::base64 (payload),
                                                              signedlist::base64 (signedlist::signatureOver (payload, keys))));
    };
}

// The signed list with the bytes before and after it.
ListBytes framedBy (const char* before, const char* after)
{
    // The closure keeps only the two pointers, so they must point to string literals or to other
    // text that outlives the table.
    return [before, after] (const signedlist::KeyPair& keys)
    { return joined ({ rawBytes (before), goodList (keys), rawBytes (after) }); };
}

ListBytes inUtf16 (bool bigEndian, bool withMark)
{
    // The envelope holds only ASCII, so each of its characters fits one 16-bit unit.
    return [=] (const signedlist::KeyPair& keys) { return utf16 (goodList (keys).toString(), bigEndian, withMark); };
}

// The signed list with spaces after it up to the given size.
ListBytes paddedTo (size_t size)
{
    return [size] (const signedlist::KeyPair& keys)
    {
        auto bytes = goodList (keys);
        const auto length = bytes.getSize();
        bytes.setSize (size);
        // Resizing keeps the list and leaves the added bytes unset, so they are filled here. The
        // size must not be below the list's length, or the unsigned difference would wrap round to
        // a huge count.
        std::memset (static_cast<char*> (bytes.getData()) + length, ' ', size - length);
        return bytes;
    };
}

const char* const kNotManifest = "not a Quorvane update manifest";
const char* const kUnknownSchema = "unknown update list schema";

// Where the fault sits decides the message. Bad bytes around the envelope give kNotManifest; bad
// bytes inside a correctly signed payload pass the signature and give kUnknownSchema. The bytes ed
// a0 80 encode the surrogate U+D800, and f4 90 80 80 encodes U+110000, one past the last code
// point. The two padded lists sit on either side of the limit: 1048576 bytes are accepted and one
// more is refused.
const ListCase listCases[] = {
    { "goodList", goodList, nullptr },
    { "multiByteTextInAnIgnoredField",
      [] (const signedlist::KeyPair& k)
      { return withNote (rawBytes ("caf\xc3\xa9 \xf0\x9f\x93\xa3"), signedlist::signedEnvelope (kPayload, k)); },
      nullptr },
    { "byteOrderMarkInFront", framedBy ("\xef\xbb\xbf", ""), kNotManifest },
    { "utf16LittleEndian", inUtf16 (false, true), kNotManifest },
    { "utf16BigEndian", inUtf16 (true, true), kNotManifest },
    { "utf16WithoutMark", inUtf16 (false, false), kNotManifest },
    { "invalidUtf8AfterTheJson", framedBy ("", "\xff"), kNotManifest },
    { "overlongFormAfterTheJson", framedBy ("", "\xc0\xaf"), kNotManifest },
    { "surrogateAfterTheJson", framedBy ("", "\xed\xa0\x80"), kNotManifest },
    { "aboveU10FFFFAfterTheJson", framedBy ("", "\xf4\x90\x80\x80"), kNotManifest },
    { "exactlyTheLimit", paddedTo (1048576), nullptr },
    { "oneByteOverTheLimit", paddedTo (1048577), "the reply was too large" },
    { "payloadWithByteOrderMark", signedPayload (withByteOrderMark (kPayload)), kUnknownSchema },
    { "payloadWithOverlongForm", signedPayload (withNote (rawBytes ("\xc0\xaf"), kPayload)), kUnknownSchema },
};

// UpdateListTool already derives from testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class VerifyAgreesWithThePlugIn : public UpdateListTool, public testing::WithParamInterface<ListCase>
{
};

TEST_P (VerifyAgreesWithThePlugIn, OnEveryList)
{
    const auto& c = GetParam();
    const auto keys = signedlist::KeyPair::make();
    const auto listPublic = folder.getChildFile ("list.pub");
    // The group size 0 leaves out the spaces between bytes, which gives the 64 digits in a row
    // that keygen writes too.
    ASSERT_TRUE (listPublic.replaceWithText (juce::String::toHexString (keys.publicKey.data(), 32, 0)));

    const auto bytes = c.bytes (keys);
    ASSERT_TRUE (writeBytes (envelope, bytes));
    const juce::String expected = c.message == nullptr ? "ok" : c.message;

    const auto plugIn = openDownloadedList (bytes, keys.publicKey);
    EXPECT_EQ (plugIn.refusal == Refusal::none, c.message == nullptr);
    // An accepted list is put as "ok", the word the program prints, so one expected text serves
    // both readers.
    EXPECT_EQ (plugIn.refusal == Refusal::none ? juce::String ("ok") : plugIn.message, expected);

    // The file holds the very bytes the reader was given above, so a different answer means that
    // the two disagree.
    const auto tool = run ({ "verify", envelope.getFullPathName(), listPublic.getFullPathName() });
    EXPECT_EQ (tool.output, expected);
    EXPECT_EQ (tool.exitCode, c.message == nullptr ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P (Cases, VerifyAgreesWithThePlugIn, testing::ValuesIn (listCases),
                          [] (const auto& info) { return std::string (info.param.name); });
} // namespace
