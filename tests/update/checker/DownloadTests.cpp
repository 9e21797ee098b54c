// Downloading, verifying and opening the installer from the local https server, and every way
// a download fails.
#include "CheckerRig.h"

namespace checkertest
{
namespace
{
// Drops the state and byte count and keeps the recorded order, so a whole run of titles can be
// compared at once.
juce::StringArray texts (const std::vector<TextRecorder::Entry>& entries)
{
    juce::StringArray result;

    for (const auto& entry : entries)
        result.add (entry.text);

    return result;
}

TEST_F (CheckerRig, DownloadVerifiesAndOpensTheInstaller)
{
    const auto script = installerScript();
    reachUpdateAvailable (serveInstaller (script));
    // Attached once the update is on offer, so the recorded titles start with the download and the
    // earlier ones from the check are left out.
    const auto titles = TextRecorder::attach (probe->title(), *probe);

    checker->primaryClicked();
    // Checked with no pumping in between: the click itself must change the state, before any
    // network reply is handled.
    EXPECT_EQ (probe->state(), UpdateChecker::downloading);
    ASSERT_TRUE (waitForState (UpdateChecker::readyToInstall)) << probe->body().getText();

    EXPECT_EQ (texts (titles->entries),
               juce::StringArray (juce::String::fromUTF8 ("Downloading Hollerdyne 1.2.0…"),
                                  juce::String::fromUTF8 ("Checking the download…"), "Close your DAW to finish"));
    EXPECT_EQ (probe->primary().getButtonText(), "Open the installer");
    EXPECT_EQ (probe->secondary().getButtonText(), "Later");

    const auto folders = productFolders();
    ASSERT_EQ (folders.size(), 1);
    const juce::File installer (probe->installerPath());
    // The installer sits directly in the product's folder under its listed name, and the probe
    // reports that same path.
    EXPECT_EQ (installer, folders[0].getChildFile (kInstallerName));
    juce::MemoryBlock onDisk;
    ASSERT_TRUE (installer.loadFileAsData (onDisk));
    EXPECT_EQ (onDisk, script);
    // The script writes the marker when it runs, so its absence shows that downloading and
    // verifying did not start the installer.
    EXPECT_FALSE (marker.exists());

    checker->primaryClicked();
    ASSERT_TRUE (waitForState (UpdateChecker::installerOpen)) << probe->body().getText();
    EXPECT_EQ (probe->title().getText(), "The installer is open");
    EXPECT_EQ (probe->body().getText(),
               "Save your work, close your DAW, then follow the installer's steps. Hollerdyne 1.2.0 is ready the next "
               "time you open your DAW.");
    // The state says that the installer was handed over; the marker proves that the script really
    // ran.
    ASSERT_TRUE (waitForMarker()) << "the test installer did not run";
    EXPECT_EQ (marker.loadFileAsString(), "ran");
    EXPECT_EQ (opened(), juce::StringArray (installer.getFullPathName()));
    EXPECT_TRUE (installer.existsAsFile());
}

// The stand-in opener ends with the installer's own exit code, so an installer that exits with 1
// is one the desktop would not open.
TEST_F (CheckerRig, InstallerThatDoesNotOpenIsKeptAndItsPathNamed)
{
    reachReadyToInstall (serveInstaller (signedlist::bytesOf ("#!/bin/sh\nexit 1\n")));
    // Taken before the click, so the message is compared with the path of the verified file and
    // not with whatever the probe reports after the failure.
    const auto path = probe->installerPath();

    checker->primaryClicked();
    ASSERT_TRUE (waitForState (UpdateChecker::failed));
    EXPECT_EQ (probe->title().getText(), "The installer didn't open");
    EXPECT_EQ (probe->body().getText(), "Linux would not open the installer. It is saved at " + path
                                            + " -- you can open it from there, or get it from the download page.");
    EXPECT_EQ (opened(), juce::StringArray (path));
    EXPECT_TRUE (juce::File (path).existsAsFile());
}

TEST_F (CheckerRig, DownloadDeletesEarlierFoldersOfTheProductOnly)
{
    // Both folders end in the same suffix and differ in the product name in front, so the name
    // alone decides which one is deleted.
    const auto earlier = downloadsRoot.getChildFile ("ClamorexMegaphone-0123abcd");
    const auto other = downloadsRoot.getChildFile ("OtherProduct-0123abcd");
    ASSERT_TRUE (earlier.createDirectory() && other.createDirectory());
    ASSERT_TRUE (earlier.getChildFile ("ClamorexMegaphone-1.1.0-Setup.exe").replaceWithText ("old"));
    ASSERT_TRUE (other.getChildFile ("OtherProduct-2.0-Setup.exe").replaceWithText ("other"));

    reachReadyToInstall (serveInstaller (installerScript()));

    EXPECT_FALSE (earlier.exists());
    EXPECT_TRUE (other.getChildFile ("OtherProduct-2.0-Setup.exe").existsAsFile());
    // The old folder is gone and the new one stands in its place, so the clean-up did not reach
    // the download that set it off.
    ASSERT_EQ (productFolders().size(), 1);
    EXPECT_TRUE (productFolders()[0].getChildFile (kInstallerName).existsAsFile());
}

// The server sends 64 KiB every 20 ms, 32 pieces; progress comes with the first piece, then at
// most once per 80 ms, and once more at the full size, which the last piece alone takes from
// "2.0" to "2.1" MB (the card's text is all that is recorded, and only when it changes).
TEST_F (CheckerRig, ProgressComesAtOnceThenPacedAndAtTheFullSize)
{
    // 31 full pieces of 65536 make 2031616 bytes, shown as 2.0 MB; the last piece adds 28384 to
    // reach 2060000, shown as 2.1 MB. With another size the last step might not change the text
    // and would go unrecorded.
    const auto script = installerScript (2060000);
    reachUpdateAvailable (serveInstaller (script, "/paced/65536/20/"));
    const auto lines = TextRecorder::attach (probe->progressText(), *probe);

    const auto start = juce::Time::getMillisecondCounter();
    checker->primaryClicked();
    // Waits for the download state to end, whatever follows, so the elapsed time covers the
    // transfer and leaves most of the verifying out.
    ASSERT_TRUE (pumpUntil ([&] { return probe->state() != UpdateChecker::downloading; }, 30000));
    const auto elapsed = (int) (juce::Time::getMillisecondCounter() - start);
    ASSERT_TRUE (waitForState (UpdateChecker::readyToInstall));

    std::vector<TextRecorder::Entry> progress;

    // Leaves out the text shown before any byte arrived and the line shown while verifying, since
    // neither is a progress report.
    for (const auto& entry : lines->entries)
        if (entry.state == UpdateChecker::downloading && entry.bytes > 0)
            progress.push_back (entry);

    ASSERT_GE (progress.size(), 2u);
    // More than one piece here would mean that the pacing had also delayed the first report.
    EXPECT_LE (progress.front().bytes, 65536) << "the first progress waited for later pieces";
    EXPECT_EQ (progress.back().bytes, 2060000);
    EXPECT_EQ (progress.back().text, "2.1 of 2.1 MB");
    // One report per 80 ms, plus one for the first piece and one for the full size. A transfer of
    // 640 ms may therefore show at most 640 / 80 + 2 = 10.
    EXPECT_LE ((int) progress.size(), elapsed / 80 + 2) << "over " << elapsed << " ms";

    // Strictly greater, so a repeated report of the same byte count fails as well as one that goes
    // backwards.
    for (size_t i = 1; i < progress.size(); ++i)
        EXPECT_GT (progress[i].bytes, progress[i - 1].bytes);

    // Searched in the unfiltered entries, because the filter above dropped whatever was recorded
    // while verifying.
    const auto verifying = std::find_if (lines->entries.begin(), lines->entries.end(),
                                         [] (const auto& e) { return e.state == UpdateChecker::verifying; });
    ASSERT_NE (verifying, lines->entries.end());
    EXPECT_EQ (verifying->text, juce::String::fromUTF8 ("Checking size and checksum…"));
}

// One way for a download to fail: how the listing is bent away from a good one, and the exact card
// text that must follow.
struct DownloadFailureCase
{
    const char* name;
    const char* path;       // the installer's address on the server; {name} is the installer's file name
    std::int64_t size;      // 0: the served file's size
    // Lists the hash of other bytes, while the file and its size stay right.
    bool wrongChecksum;
    // Empties the allowed hosts after the check, so the address is refused at the download.
    bool refuseAddress;
    const char* title;
    const char* body;

    // googletest finds this by its name and prints the case name with it; otherwise it would dump
    // the struct's raw bytes.
    friend void PrintTo (const DownloadFailureCase& c, std::ostream* os) { *os << c.name; }
};

// stoppedPartWay lists 2000 bytes to agree with the total in its path, so the message reads 1000
// of 2000 and the size check is not what fails. largerThanListed does the reverse: the real script
// is served but listed as 50 bytes.
const DownloadFailureCase downloadFailureCases[] = {
    { "refusedAddress", "/files/{name}", 0, false, true, "Download refused", "The installer's address is not one we trust." },
    { "stoppedPartWay", "/early/1000/2000", 2000, false, false, "The download didn't finish",
      "The update could not be downloaded: the download stopped part way (1000 of 2000 bytes). Nothing was "
      "installed. Try again, or get the installer from the download page." },
    { "largerThanListed", "/files/{name}", 50, false, false, "The download didn't finish",
      "The update could not be downloaded: the download is larger than the update list says. Nothing was "
      "installed. Try again, or get the installer from the download page." },
    { "missingOnServer", "/files/nothing-here", 0, false, false, "The download didn't finish",
      "The update could not be downloaded: the update server answered 404. Nothing was installed. Try again, or "
      "get the installer from the download page." },
    { "checksumMismatch", "/files/{name}", 0, true, false, "The download could not be verified",
      "It did not match the signed update information, so it was deleted and not opened. Try again, or get the "
      "installer from the download page." },
};

class DownloadFailure : public CheckerRig, public testing::WithParamInterface<DownloadFailureCase>
{
};

TEST_P (DownloadFailure, ShowsTheFailureAndKeepsNothing)
{
    const auto& c = GetParam();
    auto listed = serveInstaller (installerScript());
    // Only paths with {name} are changed; the others are used as they stand and need no real file
    // behind them.
    listed.url = "https://" + kHost + juce::String (c.path).replace ("{name}", kInstallerName);

    if (c.size > 0)
        listed.size = c.size;

    // The hash is well formed but belongs to other bytes, so the download completes and fails at
    // the comparison.
    if (c.wrongChecksum)
        listed.sha256 = sha256Hex (signedlist::bytesOf ("something else"));

    reachUpdateAvailable (listed);

    // This has to come after the update is offered, so that the check itself still passes and the
    // click meets the refusal.
    if (c.refuseAddress)
        probe->forgetAllowedHosts();

    const auto before = requestsSeen();
    checker->primaryClicked();
    ASSERT_TRUE (waitForState (UpdateChecker::failed)) << probe->title().getText();

    EXPECT_EQ (probe->title().getText(), juce::String (c.title));
    EXPECT_EQ (probe->body().getText(), juce::String (c.body));
    EXPECT_EQ (probe->primary().getButtonText(), "Open download page");
    EXPECT_TRUE (productFolders().isEmpty());
    // A refused address must cause no request at all. The other failures take exactly one, which
    // also shows that a failed download is not retried by itself.
    EXPECT_EQ (requestsSeen() - before, c.refuseAddress ? 0 : 1);
    EXPECT_TRUE (probe->installerPath().isEmpty());
}

INSTANTIATE_TEST_SUITE_P (Failures, DownloadFailure, testing::ValuesIn (downloadFailureCases),
                          [] (const auto& info) { return std::string (info.param.name); });

// A change made to the verified installer between the download and the click that opens it.
struct ChangeCase
{
    const char* name;
    std::function<void (const juce::File&)> change;
};

// The installer is checked again before it is opened; one that changed is deleted, never run.
TEST_F (CheckerRig, InstallerChangedOnDiskIsDeletedNotOpened)
{
    // The three cases differ in what gives the change away: the contents alone, the size, or the
    // missing file.
    const ChangeCase cases[] = {
        { "sameSizeOtherBytes",
          [] (const juce::File& f)
          {
              // Swapping one digit keeps the length, so a size check alone would pass. The line
              // ending is given because JUCE's default of \r\n would make the file longer and turn
              // this into the grown case.
              auto text = f.loadFileAsString();
              f.replaceWithText (text.replace ("exit 0", "exit 1"), false, false, "\n");
          } },
        { "grown", [] (const juce::File& f) { f.appendText ("echo more\n"); } },
        { "removed", [] (const juce::File& f) { f.deleteFile(); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        reachReadyToInstall (serveInstaller (installerScript()));
        const juce::File installer (probe->installerPath());
        c.change (installer);

        checker->primaryClicked();
        // The click leads back to verifying and not straight to opening, which is the second check
        // this test is about.
        EXPECT_EQ (probe->state(), UpdateChecker::verifying);
        ASSERT_TRUE (waitForState (UpdateChecker::failed));
        EXPECT_EQ (probe->title().getText(), "The download could not be verified");
        EXPECT_FALSE (installer.getParentDirectory().exists());
        EXPECT_TRUE (probe->installerPath().isEmpty());
        // Gives an installer that was started by mistake time to write its marker; without the
        // wait, its absence would prove little.
        pumpFor (200);
        EXPECT_FALSE (marker.exists());
        EXPECT_TRUE (opened().isEmpty());
        // Clears the failed card so that the next case starts from a fresh check.
        checker->closeCard();
    }
}
} // namespace
} // namespace checkertest
