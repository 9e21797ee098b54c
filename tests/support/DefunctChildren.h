#pragma once

#include <juce_core/juce_core.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

// The process ids of this process's children that have ended but were never waited for.
inline juce::Array<int> defunctChildren()
{
    juce::Array<int> found;

    for (const auto& entry : std::filesystem::directory_iterator ("/proc"))
    {
        const juce::String name (entry.path().filename().string());

        if (! name.containsOnly ("0123456789"))
            continue;

        // JUCE reads a file up to its stated size, which is 0 for everything in /proc.
        std::ifstream in (entry.path() / "stat");
        const std::string stat ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());

        // "pid (name) state ppid ...": the name may hold spaces and brackets, so read after the last ")".
        const auto after = juce::String (stat).fromLastOccurrenceOf (")", false, false).trim();
        const auto fields = juce::StringArray::fromTokens (after, " ", "");

        if (fields.size() > 1 && fields[0] == "Z" && fields[1].getIntValue() == (int) getpid())
            found.add (name.getIntValue());
    }

    return found;
}
