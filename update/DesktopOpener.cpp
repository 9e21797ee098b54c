#include "update/DesktopOpener.h"

#if ! (JUCE_MAC || JUCE_WINDOWS)
#include <cerrno>
#include <string>

#include <fcntl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace quorvane::update
{

namespace
{
// Long enough for xdg-open to hand over or fail, short enough not to stall the window.
constexpr int kWaitMs = 1000;
constexpr int kPollMs = 5;

// The forked waiter: starts the opener, waits a little for its exit code and reports it as its
// own. An opener still running then is left behind, and init, its new parent, reaps it, so the
// host keeps no defunct child. Only async-signal-safe calls from here on: the host has threads.
[[noreturn]] void startAndReport (char* const argv[])
{
    if (const auto devNull = ::open ("/dev/null", O_RDWR); devNull >= 0)
    {
        ::dup2 (devNull, STDOUT_FILENO);
        ::dup2 (devNull, STDERR_FILENO);

        if (devNull > STDERR_FILENO)
            ::close (devNull);
    }

    const auto opener = ::fork();

    if (opener < 0)
        ::_exit (1);

    if (opener == 0)
    {
        ::execvp (argv[0], argv);
        ::_exit (127);
    }

    const timespec pause { 0, kPollMs * 1000000L };

    for (int waited = 0; waited < kWaitMs; waited += kPollMs)
    {
        int status = 0;

        if (::waitpid (opener, &status, WNOHANG) == opener)
            ::_exit (WIFEXITED (status) ? WEXITSTATUS (status) : 1);

        ::nanosleep (&pause, nullptr);
    }

    ::_exit (0);
}
} // namespace

bool openWithDesktop (const juce::String& target)
{
    // Prepared before the fork: the child may not allocate.
    std::string command ("xdg-open");
    std::string argument (target.toStdString());
    char* const argv[] = { command.data(), argument.data(), nullptr };

    const auto waiter = ::fork();

    if (waiter < 0)
        return false;

    if (waiter == 0)
        startAndReport (argv);

    int status = 0;

    while (::waitpid (waiter, &status, 0) < 0)
        if (errno != EINTR)
            return false;

    return WIFEXITED (status) && WEXITSTATUS (status) == 0;
}

} // namespace quorvane::update
#endif
