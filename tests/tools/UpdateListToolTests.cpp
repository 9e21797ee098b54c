#include "support/ScratchFolder.h"
#include "support/ToolRun.h"

#include "update/ManifestReader.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace quorvane::update;

namespace
{
const juce::String kPayload = R"({"schema":1,"issued":"today","allowed_hosts":["dl.example.com"],"products":{"ClamorexMegaphone":{"name":"Hollerdyne","version":"1.2.0","platforms":{"win-x64":{"url":"https://dl.example.com/a.exe","size":10,"sha256":")"
                            + juce::String::repeatedString ("0f", 32) + R"("}}}}})";

// A scratch folder with a key pair made by the tool.
class UpdateListTool : public testing::Test
{
protected:
    juce::File folder = makeScratchFolder ("hollerdyne-update-list-test");
    juce::File privateKey = folder.getChildFile ("signing.key");
    juce::File publicKey = folder.getChildFile ("signing.pub");
    juce::File payload = folder.getChildFile ("payload.json");
    juce::File envelope = folder.getChildFile ("manifest.json");
    ToolRun keygenRun;

    void SetUp() override
    {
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

    ToolRun sign() const { return run ({ "sign", payload.getFullPathName(), privateKey.getFullPathName(), envelope.getFullPathName() }); }
};

TEST_F (UpdateListTool, KeygenWritesAPrivateFileOnlyTheOwnerCanRead)
{
    struct stat info {};
    ASSERT_EQ (stat (privateKey.getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_EQ (info.st_mode & 0777, 0600u);

    const auto secretHex = privateKey.loadFileAsString().trim();
    const auto publicHex = publicKey.loadFileAsString().trim();
    EXPECT_EQ (secretHex.length(), 128);
    EXPECT_EQ (publicHex.length(), 64);
    EXPECT_TRUE (secretHex.endsWith (publicHex)); // libsodium keeps the public half at the end
    EXPECT_FALSE (keygenRun.output.contains (secretHex.substring (0, 64)));
    EXPECT_TRUE (keygenRun.output.contains (publicHex));
}

TEST_F (UpdateListTool, KeygenNeverReplacesAKey)
{
    const auto before = privateKey.loadFileAsString();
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

    for (int i = 0; i < 32; ++i)
        key[(size_t) i] = static_cast<unsigned char> (hex.substring (i * 2, i * 2 + 2).getHexValue32());

    const auto opened = openManifest (envelope.loadFileAsString(), key);
    ASSERT_EQ (opened.refusal, Refusal::none) << opened.message;
    EXPECT_EQ (opened.manifest.products.at ("ClamorexMegaphone").version.toString(), "1.2.0");
}

TEST_F (UpdateListTool, VerifyPrintsTheRefusal)
{
    ASSERT_EQ (sign().exitCode, 0);
    const auto otherPublic = folder.getChildFile ("other.pub");
    ASSERT_EQ (run ({ "keygen", folder.getChildFile ("other.key").getFullPathName(), otherPublic.getFullPathName() }).exitCode, 0);

    const auto wrongKey = run ({ "verify", envelope.getFullPathName(), otherPublic.getFullPathName() });
    EXPECT_EQ (wrongKey.exitCode, 1);
    EXPECT_EQ (wrongKey.output, "the update list's signature does not verify");

    envelope.replaceWithText ("[]");
    const auto notEnvelope = run ({ "verify", envelope.getFullPathName(), publicKey.getFullPathName() });
    EXPECT_EQ (notEnvelope.exitCode, 1);
    EXPECT_EQ (notEnvelope.output, "not a Quorvane update manifest");
}

TEST_F (UpdateListTool, SignRefusesAListThePlugInWouldRefuse)
{
    payload.replaceWithText (R"({"schema":1,"allowed_hosts":["dl.example.com"],"products":{"P":{"name":"P","version":"x"}}})");
    const auto signing = sign();
    EXPECT_EQ (signing.exitCode, 1);
    EXPECT_EQ (signing.output, "update-list: the list would be refused: P: no name or version");
    EXPECT_FALSE (envelope.exists());
}

TEST_F (UpdateListTool, BadInputsGiveOneLineErrors)
{
    const auto missing = folder.getChildFile ("missing.json");
    const auto malformedKey = folder.getChildFile ("bad.key");
    malformedKey.replaceWithText ("not hex");

    struct Case
    {
        const char* name;
        juce::StringArray arguments;
        juce::String output;
        int exitCode;
    };

    const Case cases[] = {
        { "signMissingPayload", { "sign", missing.getFullPathName(), privateKey.getFullPathName(), envelope.getFullPathName() },
          "update-list: cannot read " + missing.getFullPathName(), 1 },
        { "signMissingKey", { "sign", payload.getFullPathName(), missing.getFullPathName(), envelope.getFullPathName() },
          "update-list: cannot read " + missing.getFullPathName(), 1 },
        { "signMalformedKey", { "sign", payload.getFullPathName(), malformedKey.getFullPathName(), envelope.getFullPathName() },
          "update-list: " + malformedKey.getFullPathName() + " is not a private key file", 1 },
        { "signWithPublicKey", { "sign", payload.getFullPathName(), publicKey.getFullPathName(), envelope.getFullPathName() },
          "update-list: " + publicKey.getFullPathName() + " is not a private key file", 1 },
        { "verifyMissingEnvelope", { "verify", missing.getFullPathName(), publicKey.getFullPathName() },
          "update-list: cannot read " + missing.getFullPathName(), 1 },
        { "verifyMalformedKey", { "verify", payload.getFullPathName(), malformedKey.getFullPathName() },
          "update-list: " + malformedKey.getFullPathName() + " is not a public key file", 1 },
    };

    for (const auto& c : cases)
    {
        const auto result = run (c.arguments);
        EXPECT_EQ (result.output, c.output) << c.name;
        EXPECT_EQ (result.exitCode, c.exitCode) << c.name;
    }

    const auto usage = run ({ "frobnicate" });
    EXPECT_EQ (usage.exitCode, 2);
    EXPECT_TRUE (usage.output.startsWith ("usage: update-list keygen"));
}
} // namespace
