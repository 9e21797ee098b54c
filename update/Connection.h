#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace quorvane::update
{

// A cancellable HTTP GET, one per job: the job's thread requests, the message thread may cancel.
struct Connection
{
    struct Got
    {
        int status = 0;
        juce::MemoryBlock body;
        juce::String error;
    };

    using Progress = std::function<bool (std::int64_t bytesSoFar)>;

    // The error of a request that got no answer, or whose stream broke.
    static constexpr const char* kNoAnswer = "no answer from the update server (are you online?)";

    juce::CriticalSection lock;
    std::unique_ptr<juce::WebInputStream> stream;
    std::atomic<bool> cancelled { false };

    // Reads a short reply into memory; more than maxBytes fails.
    Got get (const juce::String& url, int maxBytes);

    // Streams the reply into file, which must come to exactly expectedSize bytes.
    Got download (const juce::String& url, const juce::File& file, std::int64_t expectedSize,
                  const Progress& progress);

    // Any thread: stops the current request and every later one.
    void cancel();

    bool open (const juce::String& url, const juce::String& extraHeaders, Got& got);

private:
    void closeStream();
};

} // namespace quorvane::update
