/*
 * Turns release text into a list of integers, orders two such lists numerically and writes them
 * back as text. Parsing is strict: bad input yields nullopt, never a partial version.
 */
#include "update/Version.h"

namespace quorvane::update
{

namespace
{
// Six digits cap a part at 999999, so getIntValue cannot overflow an int.
constexpr int kMaxPieceLength = 6;
constexpr int kMaxPieces = 4;
}

std::optional<Version> Version::parse (const juce::String& text)
{
    auto rest = text.trim();

    // No second trim: "v 1.0" is not a version.
    if (rest.startsWithIgnoreCase ("v"))
        rest = rest.substring (1);

    // Stops empty pieces, which getIntValue would read as 0, so "1..2" is rejected.
    if (rest.isEmpty() || ! rest.containsOnly ("0123456789.") || rest.startsWith (".")
        || rest.endsWith (".") || rest.contains (".."))
        return std::nullopt;

    juce::StringArray pieces;
    pieces.addTokens (rest, ".", "");

    if (pieces.isEmpty() || pieces.size() > kMaxPieces)
        return std::nullopt;

    Version version;

    for (const auto& piece : pieces)
    {
        if (piece.length() > kMaxPieceLength)
            return std::nullopt;

        version.parts.push_back (piece.getIntValue());
    }

    return version;
}

int Version::compare (const Version& other) const
{
    const auto length = std::max (parts.size(), other.parts.size());

    for (size_t i = 0; i < length; ++i)
    {
        const auto mine = i < parts.size() ? parts[i] : 0;
        const auto theirs = i < other.parts.size() ? other.parts[i] : 0;

        // The first difference decides: 1.10 beats 1.9 because 10 > 9.
        if (mine != theirs)
            return mine < theirs ? -1 : 1;
    }

    return 0;
}

juce::String Version::toString() const
{
    juce::StringArray pieces;

    // Prefix and leading zeros are lost: "v1.02" comes back as "1.2".
    for (auto part : parts)
        pieces.add (juce::String (part));

    return pieces.joinIntoString (".");
}

} // namespace quorvane::update
