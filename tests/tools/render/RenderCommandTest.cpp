#include "RenderFolder.h"

#include "support/ToolRun.h"
#include "support/WavBytes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{

// A program started in the background with the three signals at their default action, whatever
// the test runner ignores, and its output thrown away; killed and reaped if the test ends first.
class Background
{
public:
    explicit Background (const juce::StringArray& command)
    {
        std::vector<std::string> words;
        for (const auto& word : command)
            words.push_back (word.toStdString());

        std::vector<char*> argv;
        for (auto& word : words)
            argv.push_back (word.data());
        argv.push_back (nullptr);

        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init (&files);
        posix_spawn_file_actions_addopen (&files, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen (&files, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2 (&files, 1, 2);

        posix_spawnattr_t attributes;
        posix_spawnattr_init (&attributes);
        sigset_t signals;
        sigemptyset (&signals);
        posix_spawnattr_setsigmask (&attributes, &signals);
        for (const auto signal : { SIGINT, SIGTERM, SIGHUP })
            sigaddset (&signals, signal);
        posix_spawnattr_setsigdefault (&attributes, &signals);
        posix_spawnattr_setflags (&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

        if (posix_spawnp (&pid, argv[0], &files, &attributes, argv.data(), environ) != 0)
            pid = -1;

        posix_spawnattr_destroy (&attributes);
        posix_spawn_file_actions_destroy (&files);
    }

    ~Background()
    {
        if (pid > 0)
        {
            ::kill (pid, SIGKILL);
            ::waitpid (pid, nullptr, 0);
        }
    }

    Background (const Background&) = delete;
    Background& operator= (const Background&) = delete;

    bool started() const { return pid > 0; }

    void send (int signal) const { ::kill (pid, signal); }

    // Its wait status once it ends; nothing while it still runs after the limit.
    std::optional<int> waitForEnd (std::chrono::seconds limit)
    {
        for (const auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;)
        {
            int status = 0;

            if (::waitpid (pid, &status, WNOHANG) == pid)
            {
                pid = -1;
                return status;
            }

            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        }

        return std::nullopt;
    }

private:
    pid_t pid = -1;
};

// render as a user runs it.
class RenderRun : public RenderFolder
{
protected:
    juce::StringArray arguments (const char* input, const char* output) const
    {
        return { juce::String (path (input)), juce::String (path (output)), "--plugin",
                 builtBundle().getFullPathName() };
    }

    // Waits for the hidden file that a running render writes before it replaces the output, until
    // it has grown past its header: the render is then well under way.
    bool renderUnderWay (std::chrono::seconds limit) const
    {
        for (const auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;)
        {
            for (const auto& f : folder.findChildFiles (juce::File::findFiles, false))
                if (f.getFileName().startsWith (".") && f.getSize() > 65536)
                    return true;

            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        }

        return false;
    }
};

TEST_F (RenderRun, AnInputShorterThanItsHeaderSaysIsRenderedWithAWarning)
{
    writeBytes ("in.wav", WavBytes().make (48000, 4800));

    const auto run = runTool (HOLLERDYNE_RENDER_TOOL, arguments ("in.wav", "out.wav"));

    EXPECT_EQ (run.exitCode, 0);
    EXPECT_EQ (run.output.toStdString(), "render: warning: '" + path ("in.wav")
                                             + "' holds only 4800 of the 48000 frames its header promises; "
                                               "rendered those 4800\n");
    EXPECT_EQ (filesInFolder(), juce::StringArray ({ "in.wav", "out.wav" }));
}

struct LockedCase
{
    const char* name;
    const char* input;  // inside the folder
    const char* locked; // what loses all its permissions
};

const LockedCase lockedCases[] = {
    { "file_without_read_permission", "in.wav", "in.wav" },
    { "file_in_a_folder_that_cannot_be_listed", "closed/in.wav", "closed" },
};

class RenderLockedInput : public RenderRun, public ::testing::WithParamInterface<LockedCase>
{
};

// Root reads every file, so there the render runs as nobody.
TEST_P (RenderLockedInput, IsRefusedInOneLine)
{
    const auto& c = GetParam();
    const bool root = geteuid() == 0;

    if (root && runTool ("setpriv", { "--version" }).exitCode != 0)
        GTEST_SKIP() << "setpriv is needed to run the render as a user other than root";

    ASSERT_EQ (::chmod (folder.getFullPathName().toRawUTF8(), 0755), 0);
    ASSERT_TRUE (folder.getChildFile ("closed").createDirectory().wasOk());
    writeBytes ("in.wav", WavBytes().make (100, 100));
    writeBytes ("closed/in.wav", WavBytes().make (100, 100));
    ASSERT_TRUE (folder.getChildFile ("old.wav").replaceWithText ("previous render"));
    const auto before = snapshot();

    juce::StringArray asNobody { "--reuid=nobody", "--regid=nogroup", "--clear-groups", HOLLERDYNE_RENDER_TOOL };
    asNobody.addArray (arguments (c.input, "old.wav"));

    struct stat status {};
    const auto locked = path (c.locked);
    ASSERT_EQ (::stat (locked.c_str(), &status), 0);
    ASSERT_EQ (::chmod (locked.c_str(), 0), 0);
    const auto run
        = root ? runTool ("setpriv", asNobody) : runTool (HOLLERDYNE_RENDER_TOOL, arguments (c.input, "old.wav"));
    ASSERT_EQ (::chmod (locked.c_str(), status.st_mode & 07777), 0);

    EXPECT_EQ (run.exitCode, 1);
    EXPECT_EQ (run.output.toStdString(), "render: cannot read '" + path (c.input) + "': permission denied\n");
    EXPECT_EQ (snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P (Locked, RenderLockedInput, ::testing::ValuesIn (lockedCases),
                          [] (const auto& info) { return std::string (info.param.name); });

struct SignalCase
{
    const char* name;
    std::vector<int> sent; // one after the other
    int endsBy;            // the signal the exit status must name
    bool underNohup = false;
};

const SignalCase signalCases[] = {
    { "interrupt", { SIGINT }, SIGINT },
    { "terminate", { SIGTERM }, SIGTERM },
    { "hang_up", { SIGHUP }, SIGHUP },
    // Were the hang-up handled, it would end the render first, being the lower signal number.
    { "hang_up_ignored_under_nohup", { SIGHUP, SIGTERM }, SIGTERM, true },
};

class RenderInterrupted : public RenderRun, public ::testing::WithParamInterface<SignalCase>
{
};

// The signal still ends the render, and its exit status says so, but its half-written file goes
// with it; the earlier output stays as it was.
TEST_P (RenderInterrupted, LeavesNothingBehind)
{
    const auto& c = GetParam();

    // Ten minutes of silence, sparse on disk, so that the render is still busy when the signal comes.
    WavBytes format;
    format.rate = 48000;
    const juce::uint32 frames = 48000 * 60 * 10;
    writeBytes ("long.wav", format.make (frames, 0));
    ASSERT_EQ (::truncate (path ("long.wav").c_str(), (off_t) (WavBytes::headerSize + frames * 2)), 0);
    ASSERT_TRUE (folder.getChildFile ("old.wav").replaceWithText ("previous render"));
    const auto before = snapshot();

    juce::StringArray words;
    if (c.underNohup)
        words.add ("nohup");
    words.add (HOLLERDYNE_RENDER_TOOL);
    words.addArray (arguments ("long.wav", "old.wav"));
    Background render (words);
    ASSERT_TRUE (render.started());
    ASSERT_TRUE (renderUnderWay (std::chrono::seconds (60)));

    for (const auto signal : c.sent)
        render.send (signal);

    const auto status = render.waitForEnd (std::chrono::seconds (60));
    ASSERT_TRUE (status.has_value());
    ASSERT_TRUE (WIFSIGNALED (*status)) << *status;
    EXPECT_EQ (WTERMSIG (*status), c.endsBy);
    EXPECT_EQ (snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P (Signals, RenderInterrupted, ::testing::ValuesIn (signalCases),
                          [] (const auto& info) { return std::string (info.param.name); });

} // namespace
