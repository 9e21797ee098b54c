#include "processor/PluginProcessor.h"

#include <cstddef>
#include <cstdint>

namespace
{

// One file in a private temporary folder, removed at exit; in memory where the system offers it,
// as the file is rewritten for every input.
juce::File scratchParent()
{
    const juce::File shm ("/dev/shm");
    return shm.isDirectory() ? shm : juce::File::getSpecialLocation (juce::File::tempDirectory);
}

struct Scratch
{
    Scratch() { folder.createDirectory(); }
    ~Scratch() { folder.deleteRecursively(); }

    juce::File folder = scratchParent().getChildFile ("hollerdyne-fuzz-" + juce::Uuid().toString());
    juce::File file = folder.getChildFile ("fuzz.brayolapreset");
};

} // namespace

// Loads arbitrary bytes as a preset file.
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    // Never destroyed: at exit JUCE's own statics may already be gone.
    static const auto* init = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (init);
    static auto* processor = new ClamorexProcessor();
    static const Scratch scratch;
    const auto& file = scratch.file;

    {
        juce::FileOutputStream out (file);
        if (! out.openedOk())
            return 0;
        out.setPosition (0);
        out.truncate();
        out.write (data, size);
    }

    juce::String error;
    if (processor->loadPresetFile (file, error) == error.isNotEmpty())
        __builtin_trap();

    return 0;
}
