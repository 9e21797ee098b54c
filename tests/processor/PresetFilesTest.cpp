/*
 * Saves and loads preset files through the processor and checks the resulting values, names, undo
 * steps and error sentences. The fixture gives each test its own temporary folder and points the
 * processor's static preset folder at it. Cases usually pass from document(), which builds the XML
 * text, through write(), which puts it on disk, to load(), which reduces the outcome to "ok" or
 * the error sentence. A refused file must leave the processor as it was, and a failed save must
 * leave the disk as it was. Tests that compare state therefore load a known factory preset first.
 */
#include "support/ProcessorFixture.h"
#include "support/SmallStack.h"

#include "processor/XmlGuard.h"

namespace
{

// Preset files in a fresh folder that also stands in for the documents' preset folder.
class PresetFileTest : public ProcessorTest
{
protected:
    void SetUp() override
    {
        // createTempFile() picks an unused name without creating anything, so the folder has to be
        // made before the processor is pointed at it.
        folder = juce::File::createTempFile ("presets");
        ASSERT_TRUE (folder.createDirectory());
        ClamorexProcessor::setPresetFolderOverride (folder);
    }

    void TearDown() override
    {
        // The override is static and outlives this fixture's processor. An empty File removes it,
        // so a later test does not inherit a path to a deleted folder.
        ClamorexProcessor::setPresetFolderOverride ({});
        folder.deleteRecursively();
    }

    juce::File write (const juce::String& name, const juce::String& text)
    {
        auto file = folder.getChildFile (name);
        // The arguments ask for text without a Unicode header and with CRLF line ends. Text that
        // already has CRLF keeps its length, which the size limit test relies on.
        EXPECT_TRUE (file.replaceWithText (text, false, false, "\r\n"));
        return file;
    }

    // Wraps the params in a root element, with CRLF after the opening and closing tags. The
    // default attributes are a valid header, so a case replaces them only to test the header
    // itself. The root name goes into both tags, so the two match until a case edits the finished
    // text.
    static juce::String document (const juce::String& params,
                                  const juce::String& root = "BrayolaPreset",
                                  const juce::String& attributes = R"(qorProduct="ClamorexMegaphone" qorPresetFormat="1" name="Mine")")
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<" + root + " " + attributes + ">\r\n" + params
             + "</" + root + ">\r\n";
    }

    // `levels` elements, each inside the one before.
    static juce::String nestedElements (int levels)
    {
        // Two levels give <x><x></x></x>. The string is built by repetition and not by recursion,
        // so 40,000 levels cost the test no stack depth.
        return juce::String::repeatedString ("<x>", levels) + juce::String::repeatedString ("</x>", levels);
    }

    juce::String load (const juce::File& file)
    {
        juce::String error;
        const bool ok = processor.loadPresetFile (file, error);
        // Each load also checks that success and an empty error go together. Because of this, one
        // returned string is enough for the tables to compare.
        EXPECT_EQ (ok, error.isEmpty()) << error;
        return ok ? juce::String ("ok") : error;
    }

    juce::File folder;
};

TEST_F (PresetFileTest, FolderIsUnderTheDocumentsUnlessOverridden)
{
    EXPECT_EQ (ClamorexProcessor::presetFolder(), folder);
    // An empty File brings back the real location under the user's documents. Only the path is
    // compared here; nothing is written there, and the override is set again straight afterwards.
    ClamorexProcessor::setPresetFolderOverride ({});
    const auto real = ClamorexProcessor::presetFolder();
    EXPECT_EQ (real, juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
                         .getChildFile ("Quorvane/Hollerdyne/Presets"));
    ClamorexProcessor::setPresetFolderOverride (folder);
}

TEST_F (PresetFileTest, SavedAndReloadedRestoresEverythingAsOneStep)
{
    processor.loadFactoryPreset (12);
    // Both values differ from their defaults of 100 and 0, so a file that left out mix or input
    // would show up in the comparison after reloading.
    setPlain ("mix", 63.7f);
    setPlain ("input", 4.37f);
    const auto saved = processor.captureValues();

    juce::String error;
    // The path is given with .txt on purpose. Saving swaps the extension for .brayolapreset, and
    // the name attribute takes the file name without its extension.
    ASSERT_TRUE (processor.savePresetFile (folder.getChildFile ("Loud Hailer.txt"), error)) << error;
    const auto file = folder.getChildFile ("Loud Hailer.brayolapreset");
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_FALSE (folder.getChildFile ("Loud Hailer.txt").exists());

    const auto xml = juce::parseXML (file);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "BrayolaPreset");
    EXPECT_EQ (xml->getStringAttribute ("qorProduct"), "ClamorexMegaphone");
    EXPECT_EQ (xml->getStringAttribute ("qorPresetFormat"), "1");
    EXPECT_EQ (xml->getStringAttribute ("name"), "Loud Hailer");
    // Seven children means that bypass is not written; they run in table order from horn to
    // output.
    EXPECT_EQ (xml->getNumChildElements(), 7);
    EXPECT_EQ (xml->getChildElement (0)->getStringAttribute ("id"), "horn");
    EXPECT_EQ (xml->getChildElement (6)->getStringAttribute ("id"), "output");
    EXPECT_TRUE (file.loadFileAsString().contains ("\r\n"));
    EXPECT_EQ (processor.currentPreset, 12) << "saving changes no processor state";

    // Preset 0 moves the live values away from the saved ones, and the cleared history makes the
    // later undo count start from zero. Bypass is switched on to show that loading leaves it
    // alone.
    processor.loadFactoryPreset (0);
    processor.history.clear();
    param ("bypass").setValueNotifyingHost (1.0f);

    EXPECT_EQ (load (file), "ok");
    const auto loaded = processor.captureValues();
    for (size_t i = 0; i < 7; ++i)
        EXPECT_FLOAT_EQ (loaded[i], saved[i]) << i;
    EXPECT_EQ (plain ("bypass"), 1.0f);
    // A preset number of -1 marks values that came from a user file and not from the factory list;
    // the name is then kept separately and shown in capitals.
    EXPECT_EQ (processor.currentPreset, -1);
    EXPECT_EQ (processor.getUserPresetName(), "Loud Hailer");
    EXPECT_EQ (processor.presetDisplayName(), "LOUD HAILER");
    EXPECT_EQ (processor.activeSlot, 0);
    EXPECT_EQ (undoCount(), 1u);

    // The second load finds the live values already equal to the file, so the undo count stays at
    // 1.
    EXPECT_EQ (load (file), "ok");
    EXPECT_EQ (undoCount(), 1u) << "a file equal to the live values is no step";
}

struct LoadCase
{
    const char* name;
    const char* fileName;
    juce::String text;
    // Either "ok" or the whole error sentence, compared exactly, so rewording a message means
    // changing this table too.
    const char* result;
};

TEST_F (PresetFileTest, EveryCheckHasItsSentence)
{
    const juce::String honk6 = R"(<PARAM id="honk" value="6"/>)";
    // The rows also show which check answers first. The end of the text must be our closing tag,
    // with trailing blanks ignored, before the XML is judged: "just words </BrayolaPreset>" gets
    // past that and fails as unreadable, while a complete <Other> document counts as incomplete.
    // Values are checked before ids are looked up, so an unknown id holding a word refuses the
    // whole file. The root is itself one level, so kMaxXmlDepth - 1 nested elements are accepted
    // and one more is refused.
    const LoadCase cases[] = {
        { "wrong extension", "a.xml", document (honk6), "That is not a Hollerdyne preset (.brayolapreset)." },
        { "no extension", "a", document (honk6), "That is not a Hollerdyne preset (.brayolapreset)." },
        { "capital extension", "a.BRAYOLAPRESET", document (honk6), "ok" },
        { "empty file", "a.brayolapreset", "", "That preset file is empty or too large." },
        { "empty root element", "a.brayolapreset",
          R"(<?xml version="1.0"?><BrayolaPreset qorProduct="ClamorexMegaphone" qorPresetFormat="1"/>)", "That preset file is incomplete." },
        { "cut short", "a.brayolapreset", document (honk6).dropLastCharacters (10), "That preset file is incomplete." },
        { "closing tag in the wrong case", "a.brayolapreset", document (honk6).replace ("</BrayolaPreset>", "</brayolapreset>"),
          "That preset file is incomplete." },
        { "trailing blank lines", "a.brayolapreset", document (honk6) + "\r\n\r\n  \n", "ok" },
        { "not XML", "a.brayolapreset", "just words </BrayolaPreset>", "That preset file could not be read." },
        { "another root that closes like ours", "a.brayolapreset", "<Other qorProduct=\"ClamorexMegaphone\"></BrayolaPreset>",
          "That preset file could not be read." },
        { "broken attribute", "a.brayolapreset", "<BrayolaPreset qorProduct=\"ClamorexMegaphone></BrayolaPreset>",
          "That preset file could not be read." },
        { "other root", "a.brayolapreset", "<Other><BrayolaPreset></BrayolaPreset></Other>", "That preset file is incomplete." },
        { "other product", "a.brayolapreset", document (honk6, "BrayolaPreset", R"(qorProduct="Clamorex" qorPresetFormat="1")"),
          "That preset belongs to another plug-in." },
        { "no product", "a.brayolapreset", document (honk6, "BrayolaPreset", R"(qorPresetFormat="1")"),
          "That preset belongs to another plug-in." },
        { "format 2", "a.brayolapreset", document (honk6, "BrayolaPreset", R"(qorProduct="ClamorexMegaphone" qorPresetFormat="2")"),
          "That preset was saved by a newer version." },
        { "format 0", "a.brayolapreset", document (honk6, "BrayolaPreset", R"(qorProduct="ClamorexMegaphone" qorPresetFormat="0")"),
          "That preset was saved by a newer version." },
        { "no format", "a.brayolapreset", document (honk6, "BrayolaPreset", R"(qorProduct="ClamorexMegaphone")"),
          "That preset was saved by a newer version." },
        { "bypass word", "a.brayolapreset", document (honk6 + R"(<PARAM id="bypass" value="on"/>)"),
          "That preset file has a value that is not a number." },
        { "missing value", "a.brayolapreset", document (honk6 + R"(<PARAM id="drive"/>)"),
          "That preset file has a value that is not a number." },
        { "blank value", "a.brayolapreset", document (R"(<PARAM id="drive" value="  "/>)" + honk6),
          "That preset file has a value that is not a number." },
        { "unknown id with a word", "a.brayolapreset", document (honk6 + R"(<PARAM id="colour" value="red"/>)"),
          "That preset file has a value that is not a number." },
        { "wrong-case id only", "a.brayolapreset", document (R"(<PARAM id="Horn" value="20"/>)"),
          "That preset file holds no settings for this plug-in." },
        { "bypass only", "a.brayolapreset", document (R"(<PARAM id="bypass" value="1"/>)"),
          "That preset file holds no settings for this plug-in." },
        { "no params", "a.brayolapreset", document (""), "That preset file holds no settings for this plug-in." },
        { "nan", "a.brayolapreset", document (R"(<PARAM id="horn" value="nan"/>)"), "That preset file has a value that is not a number." },
        { "NaN", "a.brayolapreset", document (R"(<PARAM id="horn" value="NaN"/>)"), "That preset file has a value that is not a number." },
        { "-nan", "a.brayolapreset", document (R"(<PARAM id="horn" value="-nan"/>)"), "That preset file has a value that is not a number." },
        { "nested at the limit", "a.brayolapreset", document (honk6 + nestedElements (clx::kMaxXmlDepth - 1)), "ok" },
        { "nested past the limit", "a.brayolapreset", document (honk6 + nestedElements (clx::kMaxXmlDepth)),
          "That preset file is incomplete." },
        { "nested 2,000 deep", "a.brayolapreset", document (honk6 + nestedElements (2000)), "That preset file is incomplete." },
        { "nested 40,000 deep", "a.brayolapreset", document (honk6 + nestedElements (40000)), "That preset file is incomplete." },
    };

    for (const auto& c : cases)
    {
        // Every case starts from the same preset with an empty history. Preset 3 is listed with a
        // honk of 8, so a refused file that had already applied its honk of 6 would be noticed.
        processor.loadFactoryPreset (3);
        processor.history.clear();
        const auto before = processor.captureValues();
        const auto file = write (c.fileName, c.text);

        juce::String result;
        // The lambda writes to result by reference, so it must have finished when runOnSmallStack
        // returns. The deepest rows are the reason for the limited stack: a reader that recursed
        // once per element would need 40,000 nested calls.
        ASSERT_TRUE (runOnSmallStack ([&] { result = load (file); })) << c.name;
        EXPECT_EQ (result, juce::String (c.result)) << c.name;

        if (juce::String (c.result) != "ok")
        {
            // Refusal is all or nothing. Some rows put a good honk value before the bad one, so
            // applying values while still reading would fail here.
            EXPECT_EQ (processor.captureValues(), before) << c.name;
            EXPECT_EQ (processor.currentPreset, 3) << c.name;
            EXPECT_FALSE (processor.history.canUndo()) << c.name;
        }
        file.deleteFile();
    }
}

struct BytesCase
{
    const char* name;
    // Held as std::string and written unconverted, because some rows are not valid UTF-8 and would
    // not survive as text.
    std::string bytes;
    const char* result;
};

TEST_F (PresetFileTest, BytesThatAreNotWellFormedTextAreRefusedBeforeParsing)
{
    const std::string head = "<BrayolaPreset qorProduct=\"ClamorexMegaphone\" qorPresetFormat=\"1\"><PARAM id=\"honk\" value=\"6\"/>";
    // The byte e5 opens a three-byte UTF-8 sequence, and neither another e5 nor < can continue it.
    // Inside the root this makes the file unreadable. After the closing tag it means the text no
    // longer ends with that tag, so the earlier completeness check answers instead. The accent c3
    // a9 is a full two-byte sequence and loads.
    const BytesCase cases[] = {
        { "cut sequence inside", head + "\xe5\xe5<x/></BrayolaPreset>\r\n", "That preset file could not be read." },
        { "cut sequence at the end", head + "</BrayolaPreset>\xe5", "That preset file is incomplete." },
        { "well-formed accents", head + "<x n=\"caf\xc3\xa9\"/></BrayolaPreset>", "ok" },
        { "instruction followed by text inside the root", head + "<?pi x?>text</BrayolaPreset>", "That preset file could not be read." },
        { "entity that is markup", head + "&<PARAM id=\"x\"/>;</BrayolaPreset>", "That preset file could not be read." },
    };

    for (const auto& c : cases)
    {
        processor.loadFactoryPreset (3);
        const auto file = folder.getChildFile ("raw.brayolapreset");
        ASSERT_TRUE (file.replaceWithData (c.bytes.data(), c.bytes.size()));
        EXPECT_EQ (load (file), juce::String (c.result)) << c.name;
    }
}

TEST_F (PresetFileTest, AMissingFileIsEmptyOrTooLarge)
{
    // A file that does not exist has size 0, so it gets the same sentence as an empty one.
    EXPECT_EQ (load (folder.getChildFile ("gone.brayolapreset")), "That preset file is empty or too large.");
}

TEST_F (PresetFileTest, SizeLimitIsOneMebibyte)
{
    const auto body = document (R"(<PARAM id="honk" value="6"/>)");
    const int limit = 1048576;

    // The limit itself is still allowed: 1,048,576 bytes load and 1,048,577 are refused.
    for (const int size : { limit, limit + 1 })
    {
        // Padding in front of the closing tag keeps the document complete.
        auto text = body.replace ("<PARAM", juce::String::repeatedString (" ", size - body.getNumBytesAsUTF8()) + "<PARAM");
        // The padding is the wanted size less the size of the body, so the two add up exactly.
        // This works because the body holds a single <PARAM; a second one would be padded as well.
        const auto file = write ("big.brayolapreset", text);
        // Guards the arithmetic: if writing changed any line end, the file would miss the boundary
        // and the result below would prove nothing.
        ASSERT_EQ (file.getSize(), size);
        EXPECT_EQ (load (file), size == limit ? juce::String ("ok") : juce::String ("That preset file is empty or too large.")) << size;
    }
}

struct LegacyCase
{
    const char* fileName;
    const char* root;
};

TEST_F (PresetFileTest, EarlierProductNamesAreStillRead)
{
    // The extension and the root name are accepted independently. The last two rows pair an old
    // root with the current extension and the current root with an old extension.
    const LegacyCase cases[] = {
        { "old.megaphonepreset", "MegaphonePreset" },
        { "old.dinwhistlepreset", "DinwhistlePreset" },
        { "old.clxmpreset", "ClamorexPreset" },
        { "old.brayolapreset", "ClamorexPreset" },
        { "old.clxmpreset", "BrayolaPreset" },
    };

    for (const auto& c : cases)
    {
        // Preset 0 puts drive back to 45, so a row cannot pass on the 12.5 left by the one before.
        processor.loadFactoryPreset (0);
        EXPECT_EQ (load (write (c.fileName, document (R"(<PARAM id="drive" value="12.5"/>)", c.root))), "ok") << c.fileName << " " << c.root;
        EXPECT_EQ (plain ("drive"), 12.5f) << c.fileName;
    }
}

struct ValueCase
{
    const char* name;
    juce::String params;
    // Lists just the ids a case cares about; the first row names all seven to pin every default.
    std::vector<std::pair<const char*, float>> expected;
};

TEST_F (PresetFileTest, ValuesAreReadLimitedAndMissingOnesTakeTheirDefault)
{
    // Numbers are read in full and then limited: 1e1 is 10 and ends at honk's top of 8, and
    // 2.5e00000000000001 is 25 because leading zeros in the exponent do not matter. Exponents too
    // long to represent still load, a huge one ending at the top of the range and a tiny one at 0.
    // Unlike text typed in a host, the exponent counts here.
    const ValueCase cases[] = {
        { "only honk", R"(<PARAM id="honk" value="6"/>)",
          { { "honk", 6 }, { "horn", 50 }, { "drive", 45 }, { "feedback", 10 }, { "mix", 100 }, { "input", 0 }, { "output", 0 } } },
        { "above the range", R"(<PARAM id="horn" value="150"/>)", { { "horn", 100 } } },
        { "exponent", R"(<PARAM id="honk" value="1e1"/>)", { { "honk", 8 } } },
        { "endless exponent", R"(<PARAM id="honk" value="4e00000000000000444444444444"/>)", { { "honk", 8 } } },
        { "endless negative exponent", R"(<PARAM id="input" value="4e-444444444444"/>)", { { "input", 0 } } },
        { "zeros before a short exponent", R"(<PARAM id="drive" value="2.5e00000000000001"/>)", { { "drive", 25 } } },
        { "below the range", R"(<PARAM id="output" value=" -99 "/>)", { { "output", -24 } } },
        { "later duplicate wins", R"(<PARAM id="drive" value="20"/><PARAM id="drive" value="70"/>)", { { "drive", 70 } } },
        { "bypass number skipped", R"(<PARAM id="bypass" value="1"/><PARAM id="mix" value="40"/>)", { { "mix", 40 } } },
        { "unknown id skipped", R"(<PARAM id="colour" value="3"/><PARAM id="input" value="-6"/>)", { { "input", -6 } } },
    };

    for (const auto& c : cases)
    {
        // Preset 14 is listed with honk 8 and with drive and feedback at 0. A parameter missing
        // from the file must therefore be set to its default, such as 45 for drive, and not keep
        // its current value.
        processor.loadFactoryPreset (14);
        param ("bypass").setValueNotifyingHost (0.0f);
        EXPECT_EQ (load (write ("v.brayolapreset", document (c.params))), "ok") << c.name;

        for (const auto& [id, value] : c.expected)
            EXPECT_NEAR (plain (id), value, 1.0e-4f) << c.name << " " << id;
        EXPECT_EQ (plain ("bypass"), 0.0f) << c.name;
    }
}

TEST_F (PresetFileTest, NameComesFromTheAttributeOrTheFile)
{
    const auto params = juce::String (R"(<PARAM id="honk" value="6"/>)");
    EXPECT_EQ (load (write ("File Name.brayolapreset", document (params))), "ok");
    EXPECT_EQ (processor.getUserPresetName(), "Mine");

    // Without a name attribute the file name is used, less its extension. An attribute that is
    // present but empty is respected: the stored name stays empty and the display shows USER.
    EXPECT_EQ (load (write ("File Name.brayolapreset",
                            document (params, "BrayolaPreset", R"(qorProduct="ClamorexMegaphone" qorPresetFormat="1")"))), "ok");
    EXPECT_EQ (processor.getUserPresetName(), "File Name");

    EXPECT_EQ (load (write ("File Name.brayolapreset",
                            document (params, "BrayolaPreset", R"(qorProduct="ClamorexMegaphone" qorPresetFormat="1" name="")"))), "ok");
    EXPECT_EQ (processor.getUserPresetName(), "");
    EXPECT_EQ (processor.presetDisplayName(), "USER");
}

TEST_F (PresetFileTest, AFileBecomesTheActiveSlotsLiveContent)
{
    processor.selectSlot (1);
    EXPECT_EQ (load (write ("b.brayolapreset", document (R"(<PARAM id="honk" value="6"/>)"))), "ok");
    EXPECT_EQ (processor.activeSlot, 1);
    // Going to slot 0 and back makes slot 1 hand over its stored content, which shows that the
    // loaded values and name belong to the slot and not just to the live state.
    processor.selectSlot (0);
    processor.selectSlot (1);
    EXPECT_EQ (plain ("honk"), 6.0f);
    EXPECT_EQ (processor.getUserPresetName(), "Mine");
}

TEST_F (PresetFileTest, AFailedSaveReportsThePathAndLeavesTheOldFile)
{
    // A name at the file-system limit leaves no room for the temporary file beside it.
    const auto longName = juce::String::repeatedString ("n", 255 - juce::String (".brayolapreset").length());
    const auto target = folder.getChildFile (longName + ".brayolapreset");
    {
        // Written through a plain stream because replaceWithText() goes through a temporary file
        // itself and would meet the same name limit. The inner scope closes the stream before the
        // save is tried.
        juce::FileOutputStream out (target);
        ASSERT_TRUE (out.openedOk());
        out.writeText ("old content", false, false, nullptr);
    }

    juce::String error;
    EXPECT_FALSE (processor.savePresetFile (target, error));
    EXPECT_EQ (error, "The preset could not be written to " + target.getFullPathName() + ".");
    EXPECT_EQ (target.loadFileAsString(), "old content");
    // Still one file, so the failed attempt left no temporary file behind.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 1);

    // A regular file stands where the parent folder would have to be, so the folder cannot be
    // created and the save fails before any preset exists.
    const auto blocker = write ("blocker", "a file where a folder should be");
    const auto unreachable = blocker.getChildFile ("x.brayolapreset");
    EXPECT_FALSE (processor.savePresetFile (unreachable, error));
    EXPECT_EQ (error, "The preset could not be written to " + unreachable.getFullPathName() + ".");
}

struct FolderTargetCase
{
    const char* name;
    // The name passed to the save. With x.txt the swapped extension still leads to the folder
    // x.brayolapreset, and the error names that path.
    const char* given;
    bool holdsAFile;
};

TEST_F (PresetFileTest, AFolderWhereThePresetWouldGoIsLeftAsItWas)
{
    const FolderTargetCase cases[] = {
        { "empty folder", "x.brayolapreset", false },
        { "empty folder, named with another extension", "x.txt", false },
        { "folder holding a file", "x.brayolapreset", true },
    };

    for (const auto& c : cases)
    {
        const auto target = folder.getChildFile ("x.brayolapreset");
        ASSERT_TRUE (target.createDirectory());
        const auto inside = target.getChildFile ("inside.txt");
        if (c.holdsAFile)
            ASSERT_TRUE (inside.replaceWithText ("kept"));

        juce::String error;
        EXPECT_FALSE (processor.savePresetFile (folder.getChildFile (c.given), error)) << c.name;
        EXPECT_EQ (error, "The preset could not be written to " + target.getFullPathName() + ".") << c.name;
        EXPECT_TRUE (target.isDirectory()) << c.name;
        // A folder must not be removed to make room for the preset, whether it is empty or holds a
        // file.
        EXPECT_EQ (target.getNumberOfChildFiles (juce::File::findFilesAndDirectories), c.holdsAFile ? 1 : 0) << c.name;
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 0) << c.name << ": no temporary file is left";
        if (c.holdsAFile)
            EXPECT_EQ (inside.loadFileAsString(), "kept") << c.name;

        // Clears the folder with its content, so that the next case counts just what it created
        // itself.
        target.deleteRecursively();
    }
}

TEST_F (PresetFileTest, SaveCreatesAMissingFolderAndReplacesAnOldFile)
{
    const auto target = folder.getChildFile ("new/deeper/p.brayolapreset");
    juce::String error;
    ASSERT_TRUE (processor.savePresetFile (target, error)) << error;
    // Honk moves off its default between the two saves, so finding 1.0 in the file proves that the
    // second save replaced the first.
    setPlain ("honk", 1.0f);
    ASSERT_TRUE (processor.savePresetFile (target, error)) << error;
    EXPECT_TRUE (target.loadFileAsString().contains (R"(id="honk" value="1.0")"));
    EXPECT_EQ (target.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles), 1);
}

} // namespace
