/*
 * Sets up a complete update check against a local https server and gives tests the steps to drive
 * it. A ListedRelease becomes JSON, publish signs it and writes manifest.json into the folder the
 * server reads, and the checker verifies it with the public half of the same key. The checker's
 * job posts its results as messages, so the waits that run the message loop let the card change,
 * while waitForJobEnd holds those messages back. The download folder, list source and PATH are set
 * for the whole process, so TearDown undoes what SetUp set.
 */
#pragma once

#include "support/GuiTest.h"
#include "support/MessagePump.h"
#include "support/ScratchFolder.h"
#include "support/SignedList.h"
#include "support/UpdateCheckerProbe.h"

#include "editor/LookAndFeel.h"
#include "update/BuildSettings.h"
#include "update/Connection.h"
#include "update/DownloadFiles.h"
#include "update/Platform.h"
#include "update/UpdateListSource.h"

#include <juce_cryptography/juce_cryptography.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

namespace checkertest
{
using namespace quorvane::update;

// The build's own update host: inside the test namespace it resolves to the local https server.
inline const juce::String kHost (kUpdateHost);
inline const juce::String kInstallerName ("ClamorexMegaphone-1.2.0-Setup.exe");

// One installer entry as the update list states it.
struct Listed
{
    juce::String url;
    std::int64_t size = 0;
    juce::String sha256;
    juce::String minOs;
};

// One product entry of an update list and the list around it.
struct ListedRelease
{
    juce::String product = "ClamorexMegaphone";
    // Higher than the 1.0.0 SetUp gives the checker, and product matches the checker's id, so an
    // unchanged release counts as an update once it has an installer.
    juce::String version = "1.2.0";
    juce::String notes = "Louder honk.\nA new bullhorn preset.";
    juce::String page;
    std::map<juce::String, Listed> platforms;
    juce::StringArray allowedHosts { kHost };

    juce::String payload() const
    {
        // DynamicObject is reference-counted: the juce::var wrapped around each one takes
        // ownership, so nothing here is deleted by hand.
        auto* installers = new juce::DynamicObject();

        for (const auto& [key, listed] : platforms)
        {
            auto* entry = new juce::DynamicObject();
            entry->setProperty ("url", listed.url);
            // juce::var takes juce::int64, which is long long, while std::int64_t is long on
            // 64-bit Linux; without the cast the overload would be ambiguous.
            entry->setProperty ("size", (juce::int64) listed.size);
            entry->setProperty ("sha256", listed.sha256);

            if (listed.minOs.isNotEmpty())
                entry->setProperty ("min_os", listed.minOs);

            installers->setProperty (key, juce::var (entry));
        }

        auto* entry = new juce::DynamicObject();
        entry->setProperty ("name", "Hollerdyne");
        entry->setProperty ("version", version);
        entry->setProperty ("notes", notes);

        if (page.isNotEmpty())
            entry->setProperty ("page", page);

        entry->setProperty ("platforms", juce::var (installers));

        auto* products = new juce::DynamicObject();
        products->setProperty (product, juce::var (entry));

        auto* list = new juce::DynamicObject();
        list->setProperty ("schema", 1);
        list->setProperty ("issued", "2026-12-26");
        juce::Array<juce::var> hosts;

        for (const auto& host : allowedHosts)
            hosts.add (host);

        list->setProperty ("allowed_hosts", hosts);
        list->setProperty ("products", juce::var (products));
        return juce::JSON::toString (juce::var (list));
    }
};

inline juce::String sha256Hex (const juce::MemoryBlock& bytes)
{
    return juce::SHA256 (bytes).toHexString().toLowerCase();
}

// Records every text a label is given, with the checker's progress and state at that moment, by
// standing in as the label's text value, which Label::setText writes synchronously.
class TextRecorder : public juce::Value::ValueSource
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<TextRecorder>;

    struct Entry
    {
        juce::String text;
        std::int64_t bytes;
        int state;
    };

    static Ptr attach (juce::Label& label, const UpdateCheckerProbe& probe)
    {
        // Starts with the label's present text, because referTo makes the label take over its new
        // source's value; an empty start would blank it. The label's Value and the returned
        // pointer share the recorder, so its entries can outlive the label.
        Ptr recorder (new TextRecorder (label.getText(), probe));
        label.getTextValue().referTo (juce::Value (recorder.get()));
        return recorder;
    }

    juce::var getValue() const override { return value; }

    void setValue (const juce::var& newValue) override
    {
        value = newValue;
        entries.push_back ({ newValue.toString(), probe.downloadedBytes(), probe.state() });
    }

    std::vector<Entry> entries;

private:
    TextRecorder (const juce::String& text, const UpdateCheckerProbe& p) : probe (p), value (text) {}

    const UpdateCheckerProbe& probe;
    juce::var value;
};

// A checker over a plain host, pointed at the namespace's server with a key made for the test,
// with its downloads in a scratch folder and a stand-in for the desktop's "open" command that
// logs what it is given and runs installers with sh.
class CheckerRig : public GuiTest
{
protected:
    void SetUp() override
    {
        // GoogleTest still runs TearDown after a skip, so TearDown has to cope with no checker, an
        // empty oldPath and no serve folder.
        if (serveDir == juce::File())
            GTEST_SKIP() << "needs root for a private network and mount namespace (in_namespace.sh)";

        ASSERT_TRUE (serveDir.isDirectory());
        core_detail::overrideDownloadsRoot (downloadsRoot);
        core_detail::overrideUpdateListSource (
            UpdateListSource { "https://" + kHost + "/updates/manifest.json", keys.publicKey });

        const auto bin = scratch.getChildFile ("bin");
        ASSERT_TRUE (bin.createDirectory());
        const auto opener = bin.getChildFile ("xdg-open");
        // A web address is logged and goes no further; a file path is logged and then run by sh,
        // which replaces the script. The line ending is given because replaceWithText would
        // otherwise write CR LF, and the first line would name an interpreter ending in CR.
        ASSERT_TRUE (opener.replaceWithText ("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + openLog.getFullPathName()
                                             + "'\ncase \"$1\" in\n    http://*|https://*) exit 0 ;;\nesac\n"
                                               "exec sh \"$1\"\n",
                                             false, false, "\n"));
        ASSERT_TRUE (opener.setExecutePermission (true));
        oldPath = juce::SystemStats::getEnvironmentVariable ("PATH", {});
        setenv ("PATH", (bin.getFullPathName() + ":" + oldPath).toRawUTF8(), 1);

        host.setSize (960, 600);
        makeChecker ("1.0.0");
    }

    void TearDown() override
    {
        // The checker goes before the overrides are lifted and the scratch folder is deleted, so
        // it does not live on with the real settings.
        checker.reset();
        core_detail::overrideDownloadsRoot ({});
        core_detail::overrideUpdateListSource (std::nullopt);

        if (oldPath.isNotEmpty())
            setenv ("PATH", oldPath.toRawUTF8(), 1);

        // Leaves no list, installer or hold file for the next test, which shares this folder.
        if (serveDir.isDirectory())
            for (const auto& file : serveDir.findChildFiles (juce::File::findFiles, false))
                file.deleteFile();

        scratch.deleteRecursively();
    }

    void makeChecker (const juce::String& version)
    {
        // The probe refers to the checker, so it goes first. The new checker is built before the
        // assignment destroys the old one, so for a moment both exist on the same host.
        probe.reset();
        checker = std::make_unique<UpdateChecker> ("ClamorexMegaphone", version, host, &look);
        probe = std::make_unique<UpdateCheckerProbe> (*checker);
    }

    void publish (const juce::String& payload, const signedlist::KeyPair& signer)
    {
        ASSERT_TRUE (serveDir.getChildFile ("manifest.json").replaceWithText (signedlist::signedEnvelope (payload, signer)));
    }

    void publish (const ListedRelease& release) { publish (release.payload(), keys); }

    // A shell script that leaves a marker when it runs, padded with a comment to the given size.
    juce::MemoryBlock installerScript (int size = 0) const
    {
        auto text = "#!/bin/sh\nprintf ran > '" + marker.getFullPathName() + "'\nexit 0\n";
        // The 2 covers the "#" and the newline around the filler. With a 100-byte script and size
        // 3000000 the filler is 2999898, and 100 + 1 + 2999898 + 1 gives 3000000. A size under the
        // script's length plus 3 adds nothing. The filler follows "exit 0", so sh does not reach
        // it.
        const auto padding = size - (int) text.getNumBytesAsUTF8() - 2;

        if (padding > 0)
            text += "#" + juce::String::repeatedString ("x", padding) + "\n";

        return signedlist::bytesOf (text);
    }

    // Serves the bytes as the installer and lists them under this build's platform key.
    Listed serveInstaller (const juce::MemoryBlock& bytes, const juce::String& path = "/files/")
    {
        // EXPECT, because ASSERT returns without a value and cannot be used in a function that
        // returns one. The path changes just the listed address; the file goes to the same place.
        EXPECT_TRUE (serveDir.getChildFile (kInstallerName).replaceWithData (bytes.getData(), bytes.getSize()));
        return { "https://" + kHost + path + kInstallerName, (std::int64_t) bytes.getSize(), sha256Hex (bytes) };
    }

    ListedRelease releaseWith (const Listed& listed) const
    {
        ListedRelease release;
        release.platforms[kPlatformKey] = listed;
        return release;
    }

    // Checks and waits until the card offers the update.
    void reachUpdateAvailable (const Listed& listed)
    {
        publish (releaseWith (listed));
        checker->checkNow();
        ASSERT_TRUE (waitForState (UpdateChecker::updateAvailable)) << probe->title().getText();
    }

    void reachReadyToInstall (const Listed& listed)
    {
        reachUpdateAvailable (listed);
        checker->primaryClicked();
        ASSERT_TRUE (waitForState (UpdateChecker::readyToInstall)) << probe->title().getText() << " "
                                                                    << probe->body().getText();
    }

    bool waitForState (int state, int timeoutMs = 15000)
    {
        return pumpUntil ([&] { return probe->state() == state; }, timeoutMs);
    }

    // Waits without running the message loop, so the job's messages stay queued.
    bool waitForJobEnd (int timeoutMs = 15000) const
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

        while (probe->jobRunning())
        {
            if (juce::Time::getMillisecondCounter() >= end)
                return false;

            juce::Thread::sleep (5);
        }

        return true;
    }

    // Requests the server has answered so far, not counting these queries.
    int requestsSeen() const
    {
        Connection connection;
        return connection.get ("https://" + kHost + "/requests", 100).body.toString().getIntValue();
    }

    juce::Array<juce::File> productFolders() const
    {
        return downloadsRoot.findChildFiles (juce::File::findDirectories, false, "ClamorexMegaphone-*");
    }

    juce::StringArray opened() const { return juce::StringArray::fromLines (openLog.loadFileAsString().trim()); }

    bool waitForMarker (int timeoutMs = 5000) const
    {
        return pumpUntil ([&] { return marker.existsAsFile(); }, timeoutMs);
    }

    const juce::File serveDir { juce::SystemStats::getEnvironmentVariable ("HOLLERDYNE_SERVE_DIR", {}) };
    const juce::File scratch = makeScratchFolder ("hollerdyne-checker-test");
    const juce::File downloadsRoot = scratch.getChildFile ("Quorvane Updates");
    const juce::File marker = scratch.getChildFile ("installer-ran");
    const juce::File openLog = scratch.getChildFile ("opened.txt");
    // Made anew for each test, so a list signed in one test does not verify in another.
    const signedlist::KeyPair keys = signedlist::KeyPair::make();
    juce::String oldPath;

    // The look and the host stand before the checker, which is given both: members are destroyed
    // in reverse, so they outlive it.
    clx::ui::LookAndFeel look;
    juce::Component host;
    std::unique_ptr<UpdateChecker> checker;
    std::unique_ptr<UpdateCheckerProbe> probe;
};

} // namespace checkertest
