/*
 * Checks the folders that installers are downloaded into, then installer names, checksums and the
 * launch of a missing installer. The folder tests point the downloads root at a scratch folder,
 * make product folders there and ask for the earlier ones to be deleted. Each new folder comes
 * with a lock, and deletion passes over a folder while its lock is held. Several tests therefore
 * depend on when a lock is let go: with a temporary, by a reset, or by the death of its process.
 */
#include "support/DownloadsRootCases.h"
#include "support/ScratchFolder.h"

#include "update/Checksum.h"
#include "update/DownloadFiles.h"
#include "update/InstallerLaunch.h"
#include "update/Platform.h"

#include <gtest/gtest.h>

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

using namespace quorvane::update;

namespace
{
// A private stand-in for the temporary "Quorvane Updates" folder.
class DownloadFolders : public testing::Test
{
protected:
    juce::File scratch = makeScratchFolder ("hollerdyne-download-test");
    // Only named here, not created, so each test starts without a root.
    juce::File root = scratch.getChildFile ("Quorvane Updates");

    void SetUp() override
    {
        // The override is shared by the whole process, so it has to be in place before the test
        // body and undone in TearDown.
        core_detail::overrideDownloadsRoot (root);
    }

    void TearDown() override
    {
        core_detail::overrideDownloadsRoot ({});
        scratch.deleteRecursively();
    }
};

TEST_F (DownloadFolders, RootIsOverriddenAndRealOneIsUnderTemp)
{
    EXPECT_EQ (downloadsRoot(), root);
    core_detail::overrideDownloadsRoot ({});
    EXPECT_EQ (downloadsRoot(),
               juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("Quorvane Updates"));
    // Restores the fixture's root, so that nothing later in the test touches the real folder.
    core_detail::overrideDownloadsRoot (root);
}

TEST_F (DownloadFolders, NewFolderIsEmptyUniqueAndNamedAfterTheProduct)
{
    // Both results stay alive to the end of the test, and their locks with them.
    const auto first = makeDownloadFolder ("ClamorexMegaphone");
    const auto second = makeDownloadFolder ("ClamorexMegaphone");
    EXPECT_EQ (modeOf (root), 0700);

    for (const auto& [folder, lock] : { first, second })
    {
        EXPECT_TRUE (folder.isDirectory());
        EXPECT_EQ (modeOf (folder), 0700);
        EXPECT_TRUE (lock->isHeld());
        EXPECT_EQ (folder.getParentDirectory(), root);
        // The lock must leave nothing inside the folder itself.
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);

        const auto name = folder.getFileName();
        ASSERT_TRUE (name.startsWith ("ClamorexMegaphone-")) << name;
        // The product name has no dash, so everything after the first one is the suffix: 1 to 16
        // lower-case hex digits.
        const auto suffix = name.fromFirstOccurrenceOf ("-", false, false);
        EXPECT_TRUE (suffix.isNotEmpty() && suffix.length() <= 16 && suffix.containsOnly ("0123456789abcdef")) << name;
    }

    EXPECT_NE (first.folder, second.folder);
}

TEST_F (DownloadFolders, ExistingRootIsKept)
{
    root.createDirectory();
    // Marks the root as already in use; making a download folder must not empty or replace it.
    const auto keep = root.getChildFile ("note.txt");
    keep.replaceWithText ("x");
    EXPECT_TRUE (makeDownloadFolder ("ClamorexMegaphone").folder.isDirectory());
    EXPECT_TRUE (keep.existsAsFile());
}

TEST_F (DownloadFolders, EarlierFoldersOfTheProductGoAndOthersStay)
{
    // Only the folders: their locks go with the temporaries.
    const auto earlier = makeDownloadFolder ("ClamorexMegaphone").folder;
    // Gives the folder a file, and below a subfolder, so that deleting it has to be recursive.
    earlier.getChildFile ("ClamorexMegaphone-1.1-Setup.exe").replaceWithText ("partial");
    const auto nested = earlier.getChildFile ("ClamorexMegaphone-inner");
    nested.createDirectory();

    // Its lock is gone as well, so it is the name alone that spares this folder.
    const auto otherProduct = makeDownloadFolder ("OtherProduct").folder;
    const auto fileWithProductName = root.getChildFile ("ClamorexMegaphone-file");
    fileWithProductName.replaceWithText ("not a folder");
    // Without the dash after the product name this is another product's folder, not a match by
    // prefix.
    const auto noDash = root.getChildFile ("ClamorexMegaphoneX");
    noDash.createDirectory();

    deleteEarlierDownloadFolders ("ClamorexMegaphone");

    EXPECT_FALSE (earlier.exists());
    EXPECT_TRUE (otherProduct.isDirectory());
    EXPECT_TRUE (fileWithProductName.existsAsFile());
    EXPECT_TRUE (noDash.isDirectory());
}

TEST_F (DownloadFolders, DeletingWithoutARootDoesNothing)
{
    deleteEarlierDownloadFolders ("ClamorexMegaphone");
    // Cleaning up must not create the root as a side effect.
    EXPECT_FALSE (root.exists());
}

class DownloadsRoot : public DownloadFolders, public testing::WithParamInterface<RootCase>
{
};

TEST_P (DownloadsRoot, IsMadePrivateOrRefusedWithTheReason)
{
    const auto& c = GetParam();

    // False means the case could not be set up with this user's rights, so it is skipped rather
    // than failed.
    if (! c.arrange (root))
        GTEST_SKIP() << "needs root to give a folder to nobody";

    // The table cannot know the scratch path, so its texts carry {path}, filled in here.
    EXPECT_EQ (refusedDownloadsRoot(), juce::String (c.refusal).replace ("{path}", root.getFullPathName()));

    // A negative mode in the row means the mode is not checked.
    if (c.modeAfter >= 0)
        EXPECT_EQ (modeOf (root), c.modeAfter);
}

INSTANTIATE_TEST_SUITE_P (Cases, DownloadsRoot, testing::ValuesIn (downloadsRootCases()),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST_F (DownloadFolders, HeldFolderStaysUntilItsLockGoes)
{
    auto held = makeDownloadFolder ("ClamorexMegaphone");
    // The lock must exclude its own process too, or one instance could delete a folder it is still
    // using. This failed attempt must not release the first lock either, which the deletion below
    // confirms.
    EXPECT_FALSE (FolderLock (held.folder).isHeld()) << "a second lock in the same process";

    deleteEarlierDownloadFolders ("ClamorexMegaphone");
    EXPECT_TRUE (held.folder.isDirectory());

    // Frees the lock but keeps the folder's path, so the same deletion now succeeds.
    held.lock.reset();
    deleteEarlierDownloadFolders ("ClamorexMegaphone");
    EXPECT_FALSE (held.folder.exists());
}

// Another instance's process holds the folder, then dies without letting go: the system does.
TEST_F (DownloadFolders, FolderOfAProcessThatDiedIsFreed)
{
    // Keeps only the folder; the lock ends with the temporary, leaving it for the child to take.
    const auto folder = makeDownloadFolder ("ClamorexMegaphone").folder;
    const auto path = folder.getFullPathName();
    int ready[2] {};
    ASSERT_EQ (::pipe (ready), 0);

    const auto owner = ::fork();
    ASSERT_GE (owner, 0);

    if (owner == 0)
    {
        // Taken after the fork, so the child alone owns it and the parent shares no descriptor.
        const FolderLock lock { juce::File (path) };
        const char held = lock.isHeld() ? 'y' : 'n';
        (void) ! ::write (ready[1], &held, 1);
        ::pause();
        ::_exit (0);
    }

    char held = 0;
    // Blocks until the child has tried the lock, so the deletion below cannot run too early.
    ASSERT_EQ (::read (ready[0], &held, 1), 1);
    ::close (ready[0]);
    ::close (ready[1]);
    EXPECT_EQ (held, 'y');

    deleteEarlierDownloadFolders ("ClamorexMegaphone");
    EXPECT_TRUE (folder.isDirectory());

    ::kill (owner, SIGKILL);
    ::waitpid (owner, nullptr, 0);
    // SIGKILL lets no destructor run, so only the system can have freed the lock. Waiting for the
    // child first ensures it has really ended.
    deleteEarlierDownloadFolders ("ClamorexMegaphone");
    EXPECT_FALSE (folder.exists());
}

// A program started while the lock is held, an opened installer for one, must not keep it.
TEST_F (DownloadFolders, ProgramStartedMeanwhileDoesNotKeepTheLock)
{
    auto held = makeDownloadFolder ("ClamorexMegaphone");
    juce::ChildProcess program;
    // Sleeps far longer than the two seconds allowed below, so the lock cannot come free merely
    // because the program ended.
    ASSERT_TRUE (program.start (juce::StringArray { "sleep", "30" }, 0));

    held.lock.reset();

    // Until the program's exec, its fork shares the descriptor, and with it the lock.
    auto freed = false;

    // Tries again for up to 2000 ms. Each attempt is a temporary that gives the lock up at once,
    // so a success does not block the deletion that follows.
    for (auto end = juce::Time::getMillisecondCounter() + 2000; ! freed && juce::Time::getMillisecondCounter() < end;)
        freed = FolderLock (held.folder).isHeld();

    EXPECT_TRUE (freed) << "the program kept the lock";
    deleteEarlierDownloadFolders ("ClamorexMegaphone");
    EXPECT_FALSE (held.folder.exists());

    program.kill();
    program.waitForProcessToFinish (5000);
}

struct PlatformCase
{
    const char* name;
    const char* platformKey;
    const char* version;
    const char* fileName;
    const char* osWord;

    friend void PrintTo (const PlatformCase& c, std::ostream* os) { *os << c.name; }
};

// In the last row "v01.2.0" loses its "v" and leading zero but keeps its third part, giving 1.2.0,
// while "1.2" stays at two parts. The Linux row expects the same Setup.exe name as Windows.
const PlatformCase platformCases[] = {
    { "mac", "mac-universal", "1.2", "ClamorexMegaphone-1.2.pkg", "macOS" },
    { "windows", "win-x64", "1.2", "ClamorexMegaphone-1.2-Setup.exe", "Windows" },
    { "linux", "linux-x64", "1.2", "ClamorexMegaphone-1.2-Setup.exe", "Linux" },
    { "versionNormalised", "mac-universal", "v01.2.0", "ClamorexMegaphone-1.2.0.pkg", "macOS" },
};

class PlatformKey : public testing::TestWithParam<PlatformCase>
{
};

TEST_P (PlatformKey, NamesTheInstallerAndTheSystem)
{
    const auto& c = GetParam();
    // The parsed version is dereferenced directly, so each row needs one that parses.
    EXPECT_EQ (installerFileName ("ClamorexMegaphone", *Version::parse (c.version), c.platformKey), juce::String (c.fileName));
    EXPECT_EQ (osWordFor (c.platformKey), juce::String (c.osWord));
}

INSTANTIATE_TEST_SUITE_P (Cases, PlatformKey, testing::ValuesIn (platformCases),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST (PlatformKey, ThisBuildIsLinux)
{
    EXPECT_STREQ (kPlatformKey, "linux-x64");
}

class Checksum : public testing::Test
{
protected:
    // Picks an unused name and deletes the file when the test ends.
    juce::TemporaryFile file;
};

TEST_F (Checksum, KnownDigestsInLowerCase)
{
    struct Case
    {
        const char* name;
        // A std::string with a given length, because the third case starts with a zero byte, where
        // a plain C string would end.
        std::string content;
        const char* digest;
    };

    const Case cases[] = {
        { "empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855" },
        { "abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad" },
        { "binaryWithZeros", std::string ("\0\xff\0", 3), "2c8d07cd986f58eb210bd800133d6645c7340c59865377c8ea431cebca0b3113" },
    };

    for (const auto& c : cases)
    {
        // replaceWithData would delete the file for empty content.
        file.getFile().deleteFile();
        // Appending to a newly created file gives exactly this case's bytes, and an empty case
        // still leaves a file to hash.
        ASSERT_TRUE (file.getFile().create() && file.getFile().appendData (c.content.data(), c.content.size())) << c.name;
        EXPECT_EQ (sha256Of (file.getFile()), juce::String (c.digest)) << c.name;
    }
}

TEST_F (Checksum, MissingFileGivesEmptyText)
{
    // Empty text marks a file that could not be read; it cannot be mistaken for an empty file,
    // which has a digest of its own.
    EXPECT_EQ (sha256Of (file.getFile().getSiblingFile ("does-not-exist.bin")), juce::String());
    EXPECT_EQ (sha256Of (juce::File()), juce::String());
}

TEST (InstallerLaunch, MissingFileIsReportedNotStarted)
{
    // Finds a name not in use without creating the file.
    const auto missing = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("no-installer", ".exe");
    EXPECT_EQ (launchInstaller (missing), "Linux would not open the installer");
}
} // namespace
