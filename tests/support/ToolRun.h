#pragma once

#include <juce_core/juce_core.h>

// What a command-line program the build made wrote to its standard output and error, and its exit
// code; -1 when it did not start.
struct ToolRun
{
    juce::String output;
    int exitCode = -1;
};

// Runs the program with these arguments and waits for it, ten seconds at the most.
inline ToolRun runTool (const juce::String& program, const juce::StringArray& arguments)
{
    juce::StringArray command { program };
    command.addArray (arguments);
    juce::ChildProcess process;
    ToolRun result;

    if (! process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return result;

    result.output = process.readAllProcessOutput();
    process.waitForProcessToFinish (10000);
    result.exitCode = (int) process.getExitCode();
    return result;
}
