/*
 * Starts a Python server as a child process and learns its port from the first line it prints.
 * Tests check running() before they build addresses, and the destructor kills the child.
 */
#pragma once

#include "update/Connection.h"

#include <juce_core/juce_core.h>

// tests/update/http_server.py on a free loopback port, for as long as this object lives.
class LoopbackServer
{
public:
    explicit LoopbackServer (juce::StringArray extraArguments = {})
    {
        juce::StringArray command { "python3", juce::String (HOLLERDYNE_UPDATE_TEST_DIR) + "/http_server.py" };
        command.addArray (extraArguments);

        if (process.start (command, juce::ChildProcess::wantStdOut))
            port = readFirstLine().getIntValue();
    }

    ~LoopbackServer() { process.kill(); }

    bool running() const { return port > 0; }

    juce::String url (const juce::String& path) const { return "http://127.0.0.1:" + juce::String (port) + path; }

    // Requests the server has answered, not counting these queries.
    int requestsSeen() const
    {
        quorvane::update::Connection connection;
        const auto got = connection.get (url ("/requests"), 100);
        return got.body.toString().getIntValue();
    }

private:
    juce::ChildProcess process;
    // Stays 0 when the process does not start, or when its first line holds no number, so
    // running() is false.
    int port = 0;

    juce::String readFirstLine()
    {
        juce::String line;
        char c = 0;

        // Reading single bytes stops exactly at the newline; the wait also ends when the output
        // closes.
        while (process.readProcessOutput (&c, 1) == 1 && c != '\n')
            line += c;

        return line;
    }
};
