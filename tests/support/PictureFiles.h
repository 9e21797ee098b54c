#pragma once

#include <juce_graphics/juce_graphics.h>

// Writes a rendered picture next to the test binary, so a failing picture can be looked at.
inline void savePicture (const juce::Image& image, const juce::String& name)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                            .getParentDirectory()
                            .getChildFile ("editor-pictures");
    folder.createDirectory();
    const auto file = folder.getChildFile (name + ".png");
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (image, out);
}

// The brightest channel value inside an area: how much ink a text reached there.
inline int brightest (const juce::Image& image, juce::Rectangle<int> area)
{
    int most = 0;
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            most = juce::jmax (most, (int) c.getRed(), (int) c.getGreen(), (int) c.getBlue());
        }
    return most;
}
