/*
 * Signs a small manifest with a fresh key pair, puts it in a scratch folder and starts a shell
 * script in private network and mount namespaces, handing it the server script, the probe program,
 * the public key and three URLs. The probe's answers come back as text, one line per URL in the
 * order given, and are compared field by field as fixed strings. Without root the test is skipped,
 * not failed.
 */
#include "support/ScratchFolder.h"
#include "support/SignedList.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace
{
const juce::String kPayload = R"({"schema":1,"issued":"today","allowed_hosts":["dl.example.com"],"products":{"ClamorexMegaphone":{"name":"Hollerdyne","version":"1.2.0","platforms":{}}}})";

juce::String hexOf (const std::array<unsigned char, 32>& key)
{
    // Group size 0 leaves out the spaces JUCE puts between bytes by default, so 32 bytes become 64
    // unbroken hex digits.
    return juce::String::toHexString (key.data(), (int) key.size(), 0);
}

// The whole fetch over TLS on port 443 against a server with a certificate from a test CA.
TEST (TlsEndToEnd, FetchesAndVerifiesTheListOverHttps)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root for a private network and mount namespace (unshare -n -m)";

    const auto work = makeScratchFolder ("hollerdyne-tls-test");
    ASSERT_TRUE (work.isDirectory());
    const auto keys = signedlist::KeyPair::make();
    ASSERT_TRUE (work.getChildFile ("manifest.json").replaceWithText (signedlist::signedEnvelope (kPayload, keys)));

    const juce::String testDir (HOLLERDYNE_UPDATE_TEST_DIR);
    juce::ChildProcess process;
    ASSERT_TRUE (process.start (juce::StringArray { "unshare", "-n", "-m", "--", "sh", testDir + "/tls_in_namespace.sh",
                                                    work.getFullPathName(), testDir + "/http_server.py",
                                                    HOLLERDYNE_TLS_PROBE, hexOf (keys.publicKey),
                                                    "https://updates.hollerdyne.test/updates/manifest.json",
                                                    "https://updates.hollerdyne.test:443/updates/manifest.json",
                                                    "https://untrusted.hollerdyne.test/updates/manifest.json" },
                                juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr));
    // Reading comes before waiting, since a child that fills the pipe would otherwise block and
    // not finish.
    const auto output = process.readAllProcessOutput();
    ASSERT_TRUE (process.waitForProcessToFinish (60000));
    // Done before the exit code is asserted, so that a failing script does not leave the folder
    // behind.
    work.deleteRecursively();
    ASSERT_EQ (process.getExitCode(), 0u) << output;

    const auto lines = juce::StringArray::fromLines (output.trim());
    // Standard error is captured too, so a stray warning adds a line and fails here with the whole
    // output shown.
    ASSERT_EQ (lines.size(), 3) << output;
    EXPECT_EQ (lines[0], "200||allowed|ok");
    EXPECT_EQ (lines[1], "200||allowed|ok");
    // A certificate that does not name the host is no answer at all.
    EXPECT_EQ (lines[2], "0|no answer from the update server (are you online?)|allowed|not a Quorvane update manifest");
}
} // namespace
