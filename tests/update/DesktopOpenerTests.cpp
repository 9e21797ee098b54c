// The Linux build hands installers and download pages to xdg-open; here a stand-in on PATH
// records what it was given and answers as each case needs.
#include "support/DefunctChildren.h"
#include "support/ScratchFolder.h"

#include "update/BrowserLaunch.h"
#include "update/InstallerLaunch.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

using namespace quorvane::update;

namespace
{
const juce::String kNotOpened ("Linux would not open the installer");

class StandInOpener : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (bin.createDirectory());
        oldPath = juce::SystemStats::getEnvironmentVariable ("PATH", {});
        setenv ("PATH", (bin.getFullPathName() + ":" + oldPath).toRawUTF8(), 1);
    }

    void TearDown() override
    {
        setenv ("PATH", oldPath.toRawUTF8(), 1);

        // A stand-in left running was handed to init; it is ended here by the id it wrote.
        for (const auto& pid : juce::StringArray::fromLines (pidFile.loadFileAsString()))
            if (pid.getIntValue() > 0)
                ::kill (pid.getIntValue(), SIGTERM);

        scratch.deleteRecursively();
    }

    // An xdg-open that writes its id and its arguments (each ended by a zero byte), then runs the tail.
    void install (const juce::String& tail)
    {
        const auto script = "#!/bin/sh\necho $$ >> '" + pidFile.getFullPathName() + "'\nprintf '%s\\0' \"$@\" > '"
                          + argsFile.getFullPathName() + "'\n" + tail + "\n";
        const auto opener = bin.getChildFile ("xdg-open");
        ASSERT_TRUE (opener.replaceWithText (script, false, false, "\n"));
        ASSERT_TRUE (opener.setExecutePermission (true));
    }

    juce::StringArray arguments() const
    {
        juce::MemoryBlock bytes;
        argsFile.loadFileAsData (bytes);
        juce::StringArray result;
        result.addTokens (juce::String::fromUTF8 ((const char*) bytes.getData(), (int) bytes.getSize()),
                          juce::String::charToString (0), {});
        result.removeEmptyStrings (false);
        return result;
    }

    const juce::File scratch = makeScratchFolder ("hollerdyne-opener-test");
    const juce::File bin = scratch.getChildFile ("bin");
    const juce::File pidFile = scratch.getChildFile ("opener.pid");
    const juce::File argsFile = scratch.getChildFile ("opener.args");
    juce::String oldPath;
};

TEST_F (StandInOpener, PathAndAddressArriveAsOneArgumentAndNothingInThemRuns)
{
    install ("exit 0");
    // A file name holds no slash, so the command names its marker through the environment.
    const auto ran = scratch.getChildFile ("ran");
    setenv ("HOLLERDYNE_RAN", ran.getFullPathName().toRawUTF8(), 1);
    const juce::String run ("touch \"$HOLLERDYNE_RAN\"");

    const juce::String names[] = {
        "Hollerdyne 1.2.0 Setup.exe",
        "it's a \"quoted\" name.exe",
        "$(" + run + ").exe",
        "`" + run + "`; " + run + " & .exe",
    };

    for (const auto& name : names)
    {
        SCOPED_TRACE (name);
        const auto installer = scratch.getChildFile (name);
        EXPECT_EQ (launchInstaller (installer), juce::String());
        EXPECT_EQ (arguments(), juce::StringArray (installer.getFullPathName()));

        const auto page = "https://example.invalid/get?v=1&name=" + name;
        EXPECT_TRUE (openInBrowser (page));
        EXPECT_EQ (arguments(), juce::StringArray (page));
    }

    EXPECT_FALSE (ran.exists());
}

struct OutcomeCase
{
    const char* name;
    const char* tail; // the stand-in's last line; empty: no xdg-open on PATH at all
    bool opens;

    friend void PrintTo (const OutcomeCase& c, std::ostream* os) { *os << c.name; }
};

const OutcomeCase outcomeCases[] = {
    { "exitsWithZero", "exit 0", true },
    { "exitsWithOne", "exit 1", false },
    { "killed", "kill -9 $$", false },
    { "notFound", "", false },
    // A handler in the foreground: still running after the short wait counts as opened.
    { "staysRunning", "exec sleep 5", true },
};

class OpenerOutcome : public StandInOpener, public testing::WithParamInterface<OutcomeCase>
{
};

TEST_P (OpenerOutcome, DecidesTheResultWithinASecondAndLeavesNoDefunctChild)
{
    const auto& c = GetParam();

    if (juce::String (c.tail).isNotEmpty())
        install (c.tail);
    else
        setenv ("PATH", bin.getFullPathName().toRawUTF8(), 1);

    const auto before = defunctChildren();
    const auto start = juce::Time::getMillisecondCounter();
    const auto installerError = launchInstaller (scratch.getChildFile ("Hollerdyne-Setup.exe"));
    const auto pageOpened = openInBrowser ("https://example.invalid/download");
    const auto elapsed = juce::Time::getMillisecondCounter() - start;

    EXPECT_EQ (installerError, c.opens ? juce::String() : kNotOpened);
    EXPECT_EQ (pageOpened, c.opens);
    EXPECT_LT (elapsed, 3000u) << "two launches";

    // Time for a child that was not waited for to end and turn defunct.
    juce::Thread::sleep (300);
    auto left = defunctChildren();
    left.removeValuesIn (before);
    EXPECT_TRUE (left.isEmpty()) << left.size() << " defunct children";
}

INSTANTIATE_TEST_SUITE_P (Cases, OpenerOutcome, testing::ValuesIn (outcomeCases),
                          [] (const auto& info) { return std::string (info.param.name); });
} // namespace
