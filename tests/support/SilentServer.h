#pragma once

#include <juce_core/juce_core.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

// A TCP server that accepts connections and never answers, so a client's TLS hello or HTTP
// request waits for a reply that never comes. Closing it closes the connections it holds.
class SilentServer
{
public:
    explicit SilentServer (const char* listenAddress = "127.0.0.1", int wantedPort = 0) : address (listenAddress)
    {
        sockaddr_in where {};
        where.sin_family = AF_INET;
        where.sin_port = htons ((uint16_t) wantedPort);
        inet_pton (AF_INET, listenAddress, &where.sin_addr);
        socklen_t size = sizeof (where);

        if (fd >= 0 && bind (fd, reinterpret_cast<sockaddr*> (&where), size) == 0 && listen (fd, 16) == 0
            && getsockname (fd, reinterpret_cast<sockaddr*> (&where), &size) == 0)
            port = ntohs (where.sin_port);
    }

    ~SilentServer()
    {
        for (const auto connection : accepted)
            close (connection);

        if (fd >= 0)
            close (fd);
    }

    bool running() const { return port > 0; }

    juce::String url (const juce::String& scheme, const juce::String& path = "/updates/manifest.json") const
    {
        return scheme + "://" + address + ":" + juce::String (port) + path;
    }

    // Waits until a request or TLS hello has arrived, then for the few hundred milliseconds libcurl
    // takes to settle into waiting for the answer; false when nothing came.
    bool waitUntilHeld()
    {
        for (int tries = 0; ! requestArrived(); ++tries)
        {
            if (tries == 1000)
                return false;

            juce::Thread::sleep (10);
        }

        juce::Thread::sleep (400);
        return true;
    }

    const juce::String address;
    int port = 0;

private:
    int fd = socket (AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    std::vector<int> accepted;

    // Accepts the connections made so far; true once one of them has sent something.
    bool requestArrived()
    {
        for (int connection; (connection = accept4 (fd, nullptr, nullptr, SOCK_NONBLOCK)) >= 0;)
            accepted.push_back (connection);

        char byte = 0;

        for (const auto connection : accepted)
            if (recv (connection, &byte, 1, MSG_PEEK) == 1)
                return true;

        return false;
    }

    JUCE_DECLARE_NON_COPYABLE (SilentServer)
};
