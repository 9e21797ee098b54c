#include "processor/PluginProcessor.h"

#include <cstddef>
#include <cstdint>

namespace
{

// One file in a private temporary folder, removed at exit.
struct Scratch
{
    Scratch() { folder.createDirectory(); }
    ~Scratch() { folder.deleteRecursively(); }

    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("hollerdyne-fuzz-" + juce::Uuid().toString());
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
