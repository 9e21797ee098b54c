// Draws the editor's artwork into resources/: run by hand after changing a drawing, then commit
// both the drawing code and the files it writes.
#include "Artwork.h"

#include <iostream>

int main (int argc, char** argv)
{
    // Exit codes: 2 for wrong arguments, 1 when a file could not be written, 0 when everything
    // was.
    if (argc != 2 && argc != 3)
    {
        std::cerr << "usage: artwork <resources folder> [<preview png>]\n";
        return 2;
    }

    // Keeps JUCE's GUI side running for the drawing below, so it must live until the end of main.
    juce::ScopedJuceInitialiser_GUI gui;
    const juce::File folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    folder.createDirectory();

    // Stops at the first file that fails: those before it are already replaced and those after it
    // keep their old contents.
    bool ok = artwork::writeProgressiveJpeg (artwork::drawScene (1), folder.getChildFile ("scene@1x.jpg"), 90)
              && artwork::writeProgressiveJpeg (artwork::drawScene (2), folder.getChildFile ("scene@2x.jpg"), 88)
              && artwork::writePng (artwork::drawRimGlow (1), folder.getChildFile ("rimglow@1x.png"))
              && artwork::writePng (artwork::drawRimGlow (2), folder.getChildFile ("rimglow@2x.png"))
              && artwork::writePng (artwork::drawWordmark(), folder.getChildFile ("quorvane-wordmark-white.png"))
              && folder.getChildFile ("brayola-logo.svg").replaceWithText (artwork::logoSvg(), false, false, "\n");

    // The preview is drawn only once the resources are written, and its path is taken from the
    // working directory, not the resources folder.
    if (ok && argc == 3)
        ok = artwork::writePng (artwork::drawPreview (1, artwork::logoSvg()),
                                juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]));

    if (! ok)
        std::cerr << "artwork: could not write into " << folder.getFullPathName() << "\n";

    return ok ? 0 : 1;
}
