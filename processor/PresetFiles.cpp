/*
 * Writes and reads preset files, and decides in which folder they live. Saving writes the table
 * parameters as plain values to a temporary file that then replaces the target. Loading runs a
 * fixed series of checks: extension, size, encoding, closing tag, XML limits, root tag, product
 * and format, then the values. The plug-in's settings stay as they are until all have passed; then
 * applyPresetFile clamps the values and writes them to the parameters. A refused file gets a short
 * reason in the error argument.
 */
#include "processor/PluginProcessor.h"

#include "processor/Identity.h"
#include "processor/Parameters.h"
#include "processor/Presets.h"
#include "processor/XmlGuard.h"

#include <mutex>
#include <string_view>

namespace
{

// This is 1 MiB; a file of exactly this size is still accepted.
constexpr juce::int64 kMaxPresetFileBytes = 1048576;
constexpr const char* kExtension = ".brayolapreset";
constexpr const char* kReadableExtensions = ".brayolapreset;.megaphonepreset;.dinwhistlepreset;.clxmpreset";
const char* const kRootNames[] = { "BrayolaPreset", "MegaphonePreset", "DinwhistlePreset", "ClamorexPreset" };

struct FolderOverride
{
    std::mutex mutex;
    juce::File folder;
};

FolderOverride& folderOverride()
{
    static FolderOverride instance;
    return instance;
}

bool endsWithRootClosingTag (const juce::String& text)
{
    for (const auto* name : kRootNames)
        if (text.endsWith ("</" + juce::String (name) + ">"))
            return true;

    return false;
}

// JUCE reads a file with a UTF-16 byte-order mark as UTF-16, which needs no UTF-8 check.
bool startsWithUtf16Mark (const juce::MemoryBlock& bytes)
{
    // The casts matter: MemoryBlock yields char, and where that is signed the byte 0xff reads as
    // -1, so comparing it with a plain 0xff would fail.
    return bytes.getSize() >= 2 && ((bytes[0] == (char) 0xff && bytes[1] == (char) 0xfe)
                                    || (bytes[0] == (char) 0xfe && bytes[1] == (char) 0xff));
}

// The closing-tag test on bytes that are not text, with only ASCII white space trimmed.
bool bytesEndWithRootClosingTag (const juce::MemoryBlock& bytes)
{
    // The view takes the bytes as they are, because data that fails the UTF-8 check is not turned
    // into a string; the result just selects the error message.
    std::string_view view (static_cast<const char*> (bytes.getData()), bytes.getSize());

    while (! view.empty() && std::string_view (" \t\r\n\v\f").find (view.back()) != std::string_view::npos)
        view.remove_suffix (1);

    for (const auto* name : kRootNames)
    {
        const auto tag = "</" + std::string (name) + ">";
        if (view.size() >= tag.size() && view.substr (view.size() - tag.size()) == tag)
            return true;
    }

    return false;
}

bool hasRootTag (const juce::XmlElement& root)
{
    for (const auto* name : kRootNames)
        if (root.hasTagName (name))
            return true;

    return false;
}

bool isReadableValueId (const juce::String& id)
{
    // Bypass is not a preset value. The match is case-sensitive, and an id that passes has a table
    // row, so spec() in applyPresetFile does not fall back to the first one.
    return id != "bypass" && clx::params::allIds().contains (id, false);
}

// JUCE's reader overflows an int on a very long exponent; any exponent beyond six digits already
// means infinity or zero, so it is shortened to one that means the same.
juce::String withBoundedExponent (const juce::String& text)
{
    const int e = text.indexOfAnyOf ("eE");

    if (e < 0)
        return text;

    int start = e + 1;
    if (start < text.length() && (text[start] == '-' || text[start] == '+'))
        ++start;

    int end = start;
    while (end < text.length() && juce::CharacterFunctions::isDigit (text[end]))
        ++end;

    // Leading zeros do not count towards the six digits, so "1e0000005" stays as it is, while
    // "2e-12345678" becomes "2e-999999".
    int first = start;
    while (first < end && text[first] == '0')
        ++first;

    if (end - first <= 6)
        return text;

    return text.substring (0, start) + "999999" + text.substring (end);
}

// Reads the PARAM children into plain values, or false at the first value that is not a number.
bool readValues (const juce::XmlElement& root, std::map<juce::String, float>& values)
{
    for (auto* param : root.getChildWithTagNameIterator ("PARAM"))
    {
        const auto id = param->getStringAttribute ("id");
        const auto text = param->getStringAttribute ("value").trim();

        // The character test comes before conversion and rejects text such as "nan", which
        // clamping would let through. It covers unknown ids as well, so one such value refuses the
        // whole file.
        if (text.isEmpty() || ! text.containsOnly ("-+.0123456789eE"))
            return false;

        // Unknown ids are skipped, and a repeated id keeps its last value.
        if (isReadableValueId (id))
            values[id] = (float) withBoundedExponent (text).getDoubleValue();
    }

    return true;
}

} // namespace

juce::File ClamorexProcessor::presetFolder()
{
    {
        auto& custom = folderOverride();
        const std::lock_guard<std::mutex> lock (custom.mutex);

        // An empty File means no override, so setting juce::File() brings the documents folder
        // back. The copy is made while the lock is held.
        if (custom.folder != juce::File())
            return custom.folder;
    }

    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
        .getChildFile ("Quorvane")
        .getChildFile (clx::kDisplayName)
        .getChildFile ("Presets");
}

void ClamorexProcessor::setPresetFolderOverride (const juce::File& folder)
{
    auto& custom = folderOverride();
    const std::lock_guard<std::mutex> lock (custom.mutex);
    custom.folder = folder;
}

bool ClamorexProcessor::savePresetFile (const juce::File& file, juce::String& error) const
{
    const auto target = file.withFileExtension (kExtension);

    juce::XmlElement root ("BrayolaPreset");
    root.setAttribute ("qorProduct", clx::kProductId);
    root.setAttribute ("qorPresetFormat", 1);
    root.setAttribute ("name", target.getFileNameWithoutExtension());

    for (const auto& row : clx::params::specs())
    {
        auto* param = root.createNewChildElement ("PARAM");
        param->setAttribute ("id", row.id);
        // The plain value is stored, such as 5 for 5 dB, not the normalised one that the slots
        // use.
        param->setAttribute ("value", (double) apvts.getRawParameterValue (row.id)->load());
    }

    target.getParentDirectory().createDirectory();

    // Writing to a temporary file first means that a failed write leaves an existing preset as it
    // was.
    const juce::TemporaryFile temporary (target);
    bool written = false;
    {
        // The scope closes the stream before the move, because some systems do not let an open
        // file be moved.
        juce::FileOutputStream out (temporary.getFile());

        if (out.openedOk())
        {
            root.writeTo (out);
            out.flush();
            written = out.getStatus().wasOk();
        }
    }

    // JUCE's move would delete an empty folder of the target's name to put the file in its place.
    if (written && ! target.isDirectory() && temporary.overwriteTargetFileWithTemporary())
        return true;

    error = "The preset could not be written to " + target.getFullPathName() + ".";
    return false;
}

bool ClamorexProcessor::loadPresetFile (const juce::File& file, juce::String& error)
{
    if (! file.hasFileExtension (kReadableExtensions))
    {
        error = juce::String ("That is not a ") + clx::kDisplayName + " preset (" + kExtension + ").";
        return false;
    }

    const auto size = file.getSize();

    if (! file.existsAsFile() || size <= 0 || size > kMaxPresetFileBytes)
    {
        error = "That preset file is empty or too large.";
        return false;
    }

    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);

    if (! startsWithUtf16Mark (bytes) && ! clx::isWellFormedUtf8 (bytes.getData(), bytes.getSize()))
    {
        error = bytesEndWithRootClosingTag (bytes) ? "That preset file could not be read." : "That preset file is incomplete.";
        return false;
    }

    // Trailing white space is trimmed so that a final newline does not hide the closing tag tested
    // next.
    const auto text = juce::String::createStringFromData (bytes.getData(), (int) bytes.getSize()).trimEnd();

    if (! endsWithRootClosingTag (text))
    {
        error = "That preset file is incomplete.";
        return false;
    }

    const auto* utf8 = text.toRawUTF8();
    const auto utf8Size = text.getNumBytesAsUTF8();

    if (! clx::isSafeXmlText (utf8, utf8Size))
    {
        // Elements nested past the limit are taken for ones that were never closed.
        error = clx::hasNoDeepNesting (utf8, utf8Size) ? "That preset file could not be read." : "That preset file is incomplete.";
        return false;
    }

    const auto root = juce::parseXML (text);

    if (root == nullptr || ! hasRootTag (*root))
    {
        error = "That preset file could not be read.";
        return false;
    }

    if (root->getStringAttribute ("qorProduct") != clx::kProductId)
    {
        error = "That preset belongs to another plug-in.";
        return false;
    }

    if (root->getIntAttribute ("qorPresetFormat", -1) != 1)
    {
        error = "That preset was saved by a newer version.";
        return false;
    }

    std::map<juce::String, float> values;

    if (! readValues (*root, values))
    {
        error = "That preset file has a value that is not a number.";
        return false;
    }

    // A file with nothing but unknown ids leaves the map empty; applying it would set every table
    // parameter to its default.
    if (values.empty())
    {
        error = "That preset file holds no settings for this plug-in.";
        return false;
    }

    const auto name = root->hasAttribute ("name") ? root->getStringAttribute ("name")
                                                  : file.getFileNameWithoutExtension();
    applyPresetFile (values, name);
    return true;
}

void ClamorexProcessor::applyPresetFile (const std::map<juce::String, float>& values, const juce::String& name)
{
    clx::presets::Preset preset { "", "", {} };

    for (const auto& [id, value] : values)
    {
        const auto& row = clx::params::spec (id);
        // A value outside the row's range goes to the nearest limit, so a stored honk of 12
        // becomes 8.
        preset.values[id] = juce::jlimit (row.min, row.max, value);
    }

    {
        const juce::ScopedLock lock (history.operationLock);
        history.checkpoint();

        {
            const clx::ScopedHistoryWrite guard (history);
            clx::presets::apply (preset, apvts);
        }

        // -1 says that no factory preset is active, so presetDisplayName turns to the stored name.
        currentPreset = -1;
        userPresetName = name;
        history.commit ("file");
    }

    notifyChanged();
}
