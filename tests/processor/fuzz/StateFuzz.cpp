#include "processor/PluginProcessor.h"

#include <cstddef>
#include <cstdint>

// Restores arbitrary bytes as a host state, then saves what it restored. Inputs whose first byte is odd
// get a valid container header in front, so that the XML reader sees most of them.
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    // Never destroyed: at exit JUCE's own statics may already be gone.
    static const auto* init = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (init);
    static auto* processor = new ClamorexProcessor();

    if (size > 0 && (data[0] & 1) != 0)
    {
        juce::MemoryBlock wrapped;
        wrapped.append ("VC2!", 4);
        const auto length = juce::ByteOrder::swapIfBigEndian ((std::uint32_t) (size - 1));
        wrapped.append (&length, 4);
        wrapped.append (data + 1, size - 1);
        wrapped.append ("", 1);
        processor->setStateInformation (wrapped.getData(), (int) wrapped.getSize());
    }
    else
    {
        processor->setStateInformation (data, (int) size);
    }

    juce::MemoryBlock saved;
    processor->getStateInformation (saved);
    return 0;
}
