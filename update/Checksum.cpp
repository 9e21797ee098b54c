/*
 * Hashes a file as a stream up to its end, without loading it whole into memory.
 */
#include "update/Checksum.h"

#include <juce_cryptography/juce_cryptography.h>

namespace quorvane::update
{

juce::String sha256Of (const juce::File& file)
{
    juce::FileInputStream in (file);

    if (! in.openedOk())
        return {};

    return juce::SHA256 (in, -1).toHexString().toLowerCase();
}

} // namespace quorvane::update
