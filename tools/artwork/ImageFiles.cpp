/*
 * Writes finished images to disk as progressive JPEG through libjpeg, or as PNG through JUCE, and
 * reports by return value whether the file could be written.
 */
#include "Artwork.h"

#include <cstdio>
#include <jpeglib.h>
#include <vector>

namespace artwork
{
bool writeProgressiveJpeg (const juce::Image& image, const juce::File& file, int quality)
{
    FILE* out = std::fopen (file.getFullPathName().toRawUTF8(), "wb");

    if (out == nullptr)
        return false;

    jpeg_compress_struct info {};
    jpeg_error_mgr errors {};
    info.err = jpeg_std_error (&errors);
    jpeg_create_compress (&info);
    jpeg_stdio_dest (&info, out);
    info.image_width = (JDIMENSION) image.getWidth();
    info.image_height = (JDIMENSION) image.getHeight();
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that must be set first; quality and
    // progression then adjust them and must follow.
    jpeg_set_defaults (&info);
    jpeg_set_quality (&info, quality, TRUE);
    jpeg_simple_progression (&info);
    info.optimize_coding = TRUE;
    jpeg_start_compress (&info, TRUE);

    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    std::vector<JSAMPLE> row ((size_t) image.getWidth() * 3);

    for (int y = 0; y < image.getHeight(); ++y)
    {
        for (int x = 0; x < image.getWidth(); ++x)
        {
            // Alpha is dropped, as the JPEG rows hold three bytes per pixel.
            const auto c = pixels.getPixelColour (x, y);
            row[(size_t) x * 3] = c.getRed();
            row[(size_t) x * 3 + 1] = c.getGreen();
            row[(size_t) x * 3 + 2] = c.getBlue();
        }

        JSAMPROW rows[] = { row.data() };
        jpeg_write_scanlines (&info, rows, 1);
    }

    jpeg_finish_compress (&info);
    jpeg_destroy_compress (&info);
    // Buffered bytes may reach the disk only now, so a full disk can first show here.
    return std::fclose (out) == 0;
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    // FileOutputStream appends to an existing file, so an old picture has to go first.
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    return out.openedOk() && png.writeImageToStream (image.convertedToFormat (juce::Image::ARGB), out);
}
} // namespace artwork
