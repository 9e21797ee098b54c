/*
 * Saves a processor's state, changes it as XML or as raw bytes, restores it into a second
 * processor and checks the result. The state is a JUCE XML container: a root element with one
 * child for each parameter and, last, an AB element with the two slots. Bad pieces in a readable
 * state are replaced one by one, while bytes that are refused must leave the second processor
 * exactly as it was, undo history included. The tests share the starting state that the fixture
 * builds in SetUp.
 */
#include "support/ProcessorFixture.h"
#include "support/SmallStack.h"

#include "processor/XmlGuard.h"

namespace
{

juce::MemoryBlock stateOf (ClamorexProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

std::unique_ptr<juce::XmlElement> xmlOf (ClamorexProcessor& p)
{
    const auto block = stateOf (p);
    return juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
}

juce::MemoryBlock bytesOf (const juce::XmlElement& xml)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (xml, block);
    return block;
}

// The container around any text, as copyXmlToBinary writes it.
juce::MemoryBlock containerOf (const juce::String& text)
{
    juce::MemoryBlock block;
    // The length counts the text without its terminator, but the terminator is written too, so a
    // block is 4 + 4 + length + 1 bytes.
    const auto length = (juce::uint32) text.getNumBytesAsUTF8();
    block.append ("VC2!", 4);
    block.append (&length, 4);
    block.append (text.toRawUTF8(), length + 1);
    return block;
}

void restore (ClamorexProcessor& p, const juce::MemoryBlock& block)
{
    p.setStateInformation (block.getData(), (int) block.getSize());
}

class StateTest : public ProcessorTest
{
protected:
    // A saved state with B active on a user preset and A on factory preset 5.
    void SetUp() override
    {
        // The order fills the slots: preset 5 goes into A while A is active, the switch stores it,
        // and the drags after it touch B only. The name comes last, since loading a file is what
        // sets it.
        processor.loadFactoryPreset (5);
        processor.selectSlot (1);
        drag ("drive", 71.3f);
        drag ("input", -2.25f);
        param ("bypass").setValueNotifyingHost (1.0f);
        processor.currentPreset = -1;
        forceUserName ("Street Corner");
    }

    // The user name is taken from the file's name, so the live settings are saved under that name
    // and loaded back. createTempFile only picks an unused path, which then has to be made a
    // folder.
    void forceUserName (const juce::String& name)
    {
        const auto folder = juce::File::createTempFile ("state");
        folder.createDirectory();
        const auto file = folder.getChildFile (name + ".brayolapreset");
        juce::String error;
        ASSERT_TRUE (processor.savePresetFile (file, error)) << error;
        ASSERT_TRUE (processor.loadPresetFile (file, error)) << error;
        folder.deleteRecursively();
    }

    // The saved state with the given AB element in place of the written one.
    juce::MemoryBlock withAB (const juce::String& abXml)
    {
        auto xml = xmlOf (processor);
        // The true deletes the old element, and addChildElement takes ownership of the new one,
        // hence the release(). The new AB lands last, where the old one stood.
        xml->removeChildElement (xml->getChildByName ("AB"), true);
        xml->addChildElement (juce::parseXML (abXml).release());
        return bytesOf (*xml);
    }

    // The saved state with elements nested `levels` deep in all, the root being the first.
    juce::MemoryBlock nestedState (int levels)
    {
        const juce::String close = "</ClamorexMegaphone>";
        // The root is one level, so a depth of 3 puts two nested EXTRA elements in front of its
        // closing tag. The nesting is added as text, so no tree 40,000 deep is built or freed on
        // the test's own stack.
        const auto inner = juce::String::repeatedString ("<EXTRA>", levels - 1) + juce::String::repeatedString ("</EXTRA>", levels - 1);
        return containerOf (xmlOf (processor)->toString (juce::XmlElement::TextFormat().singleLine()).replace (close, inner + close));
    }

    ClamorexProcessor other;
};

TEST_F (StateTest, WritesTheDocumentAsSpecified)
{
    const auto block = stateOf (processor);
    // Nine bytes are the container alone: four of magic, four of length and the closing zero.
    ASSERT_GT (block.getSize(), 9u);
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (block.getData()), 0x21324356u);
    const auto length = juce::ByteOrder::littleEndianInt (static_cast<const char*> (block.getData()) + 4);
    EXPECT_EQ (block.getSize(), (size_t) length + 9);
    EXPECT_EQ (static_cast<const char*> (block.getData())[block.getSize() - 1], 0);

    const auto xml = xmlOf (processor);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "ClamorexMegaphone");
    EXPECT_EQ (xml->getIntAttribute ("program"), -1);
    EXPECT_EQ (xml->getStringAttribute ("presetName"), "Street Corner");
    EXPECT_EQ (xml->getStringAttribute ("version"), "1.0.0");
    EXPECT_EQ (xml->getNumChildElements(), 9);

    const auto* ab = xml->getChildElement (8);
    ASSERT_TRUE (ab->hasTagName ("AB"));
    EXPECT_EQ (ab->getIntAttribute ("active"), 1);
    ASSERT_EQ (ab->getNumChildElements(), 2);

    const auto* a = ab->getChildElement (0);
    const auto* b = ab->getChildElement (1);
    EXPECT_EQ (a->getIntAttribute ("program"), 5);
    EXPECT_EQ (b->getIntAttribute ("program"), -1);
    // The name of the active slot is found at the root, and the copy in its slot is empty. The
    // slot's values are the live ones all the same.
    EXPECT_EQ (b->getStringAttribute ("presetName"), "") << "the active slot's stored name";

    // Slot values are normalised and written with seven decimals. The first is the horn, which
    // preset 5 sets to 100 of 100, hence the leading 1 in slot A.
    juce::StringArray live;
    for (float v : processor.captureValues())
        live.add (juce::String (v, 7));
    EXPECT_EQ (b->getStringAttribute ("values"), live.joinIntoString (" "));
    EXPECT_TRUE (a->getStringAttribute ("values").startsWith ("1.0000000 "));
}

TEST_F (StateTest, RoundTripRestoresParametersProgramNameAndSlots)
{
    restore (other, stateOf (processor));

    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (other.getParameters()[i]->getValue(), processor.getParameters()[i]->getValue()) << i;

    EXPECT_EQ (other.currentPreset, -1);
    EXPECT_EQ (other.getUserPresetName(), "Street Corner");
    EXPECT_EQ (other.activeSlot, 1);
    EXPECT_EQ (other.storedSlot (1).values, other.captureValues());

    const auto a = other.storedSlot (0);
    const auto original = processor.storedSlot (0);
    EXPECT_EQ (a.preset, 5);
    EXPECT_EQ (a.name, original.name);
    ASSERT_EQ (a.values.size(), 7u);
    // Slot A comes back from text with seven decimals, so a value can be off by half of the last
    // one: 0.5 x 1e-7 = 5e-8.
    for (size_t i = 0; i < 7; ++i)
        EXPECT_NEAR (a.values[i], original.values[i], 5.0e-8f) << i;

    other.selectSlot (0);
    EXPECT_EQ (other.currentPreset, 5);
    EXPECT_NEAR (other.apvts.getRawParameterValue ("horn")->load(), 100.0f, 1.0e-4f);
}

TEST_F (StateTest, RestoreClearsTheHistoryWithoutRecording)
{
    other.loadFactoryPreset (3);
    ASSERT_TRUE (other.history.canUndo());
    restore (other, stateOf (processor));
    EXPECT_FALSE (other.history.canUndo());
    EXPECT_FALSE (other.history.canRedo());
}

struct ProgramCase
{
    const char* text;
    int program;
};

TEST_F (StateTest, RootProgramIsLimitedToTheProgramRange)
{
    // 99 is cut to the last program and -5 to -1. Text that is not a number reads as 0, and a
    // missing attribute gives 0 too, so neither is taken for a user preset.
    const ProgramCase cases[] = { { "99", 15 }, { "-5", -1 }, { "abc", 0 }, { "7", 7 } };

    for (const auto& c : cases)
    {
        auto xml = xmlOf (processor);
        xml->setAttribute ("program", c.text);
        restore (other, bytesOf (*xml));
        EXPECT_EQ (other.currentPreset, c.program) << c.text;
    }

    auto xml = xmlOf (processor);
    xml->removeAttribute ("program");
    restore (other, bytesOf (*xml));
    EXPECT_EQ (other.currentPreset, 0);
}

struct SlotCase
{
    const char* name;
    const char* ab;
    int active;
    std::vector<float> slotA;   // empty: the live values
    int programA;
};

TEST_F (StateTest, MalformedSlotsFallBackPieceByPiece)
{
    // A value list counts only with exactly seven entries. In the third case a double space among
    // six numbers makes an empty entry, which brings the list to seven and reads as 0. Numbers are
    // then limited, so 1.5 gives 1 and -0.2 gives 0, while an AB with three children is dropped as
    // a whole.
    const SlotCase cases[] = {
        { "six values keep the live ones",
          R"(<AB active="1"><SLOT values="0 0 0 0 0 0" program="2"/><SLOT/></AB>)", 1, {}, 2 },
        { "eight values keep the live ones",
          R"(<AB active="1"><SLOT values="0 0 0 0 0 0 0 0" program="2"/><SLOT/></AB>)", 1, {}, 2 },
        { "two spaces make an empty token",
          R"(<AB active="1"><SLOT values="0  0 0 0 0 0" program="2"/><SLOT/></AB>)", 1, { 0, 0, 0, 0, 0, 0, 0 }, 2 },
        { "values are limited to 0..1 and programs to the range",
          R"(<AB active="1"><SLOT values="1.5 -0.2 x 0.25 1 0 0.5" program="40"/><SLOT/></AB>)", 1, { 1, 0, 0, 0.25f, 1, 0, 0.5f }, 15 },
        { "missing program takes the restored one",
          R"(<AB active="1"><SLOT values="0 0 0 0 0 0 0"/><SLOT/></AB>)", 1, { 0, 0, 0, 0, 0, 0, 0 }, -1 },
        { "three slots are ignored",
          R"(<AB active="1"><SLOT values="0 0 0 0 0 0 0" program="2"/><SLOT/><SLOT/></AB>)", 0, {}, -1 },
        { "any child tag counts",
          R"(<AB active="3"><X values="0 0 0 0 0 0 0" program="-9"/><Y/></AB>)", 1, { 0, 0, 0, 0, 0, 0, 0 }, -1 },
        { "a value that is not a number takes the default",
          R"(<AB active="1"><SLOT values="nan NaN -nan 0.25 inf -inf 0.5" program="2"/><SLOT/></AB>)", 1,
          { param ("horn").getDefaultValue(), param ("honk").getDefaultValue(), param ("drive").getDefaultValue(), 0.25f, 1, 0, 0.5f }, 2 },
        { "missing active means A, which holds the live values",
          R"(<AB><SLOT values="0 0 0 0 0 0 0" program="4"/><SLOT/></AB>)", 0, {}, 4 },
    };

    // The same processor takes the cases in turn, so each restore must also replace whatever the
    // one before it left.
    for (const auto& c : cases)
    {
        restore (other, withAB (c.ab));
        const auto live = other.captureValues();
        EXPECT_EQ (other.activeSlot, c.active) << c.name;

        const auto a = other.storedSlot (0);
        EXPECT_EQ (a.values, c.slotA.empty() ? live : c.slotA) << c.name;
        EXPECT_EQ (a.preset, c.programA) << c.name;
    }
}

TEST_F (StateTest, InactiveSlotValuesAreReadAndLimited)
{
    restore (other, withAB (R"(<AB active="1"><SLOT values="1.5 -0.2 x 0.25 1 0 0.5" program="40" presetName="Old"/><SLOT/></AB>)"));
    const auto a = other.storedSlot (0);
    EXPECT_EQ (a.values, (std::vector<float> { 1, 0, 0, 0.25f, 1, 0, 0.5f }));
    EXPECT_EQ (a.preset, 15);
    EXPECT_EQ (a.name, "Old");

    other.selectSlot (0);
    EXPECT_EQ (other.currentPreset, 15);
    EXPECT_EQ (other.getUserPresetName(), "Old");
    EXPECT_EQ (other.captureValues(), a.values);
}

TEST_F (StateTest, WithoutABBothSlotsHoldTheLiveValues)
{
    auto xml = xmlOf (processor);
    xml->removeChildElement (xml->getChildByName ("AB"), true);
    restore (other, bytesOf (*xml));

    // The writer had B active, but without AB that is lost and A becomes active. Both slots get
    // the live values, and B gets the live program and name as well.
    EXPECT_EQ (other.activeSlot, 0);
    EXPECT_EQ (other.storedSlot (0).values, other.captureValues());
    EXPECT_EQ (other.storedSlot (1).values, other.captureValues());
    EXPECT_EQ (other.storedSlot (1).preset, -1);
    EXPECT_EQ (other.storedSlot (1).name, "Street Corner");
}

TEST_F (StateTest, ForeignOrBrokenBytesChangeNothing)
{
    // The preset load also leaves an undo step. A restore that goes through clears the history, so
    // finding the step still there shows that the bytes were refused.
    other.loadFactoryPreset (7);
    const auto before = stateOf (other);

    juce::XmlElement foreign ("SomeOtherPlugin");
    foreign.setAttribute ("program", 3);
    const auto foreignBytes = bytesOf (foreign);
    auto truncated = stateOf (processor);
    truncated.setSize (8);
    juce::MemoryBlock badMagic = stateOf (processor);
    static_cast<char*> (badMagic.getData())[0] = 'X';
    const char garbage[] = "not a state at all, just text";
    // A valid magic, a length of 0x3b = 59 that is more than the bytes that follow, and a run of
    // 0xe5, each of which announces a three-byte character whose other two bytes never come.
    const char cut[] = "VC2!\x3b\x00\x00\x00<?xml \xe5\xe5\xe5\xe5\xe5\xe5\xe5\xe5\xe5\xe5\xe5\xe5\xe5\xe5";
    const juce::MemoryBlock malformed (cut, sizeof (cut) - 1);
    const auto instruction = containerOf ("<ClamorexMegaphone program=\"4\"><?pi x?>text</ClamorexMegaphone>");

    const std::pair<const char*, juce::MemoryBlock> cases[] = {
        { "another plug-in's root", foreignBytes },
        { "eight bytes", truncated },
        { "wrong magic", badMagic },
        { "text", juce::MemoryBlock (garbage, sizeof (garbage)) },
        { "malformed UTF-8", malformed },
        { "instruction inside the root", instruction },
        { "endless exponent", bytesOf (*juce::parseXML (juce::String ("<ClamorexMegaphone program=\"4\"><PARAM id=\"honk\" value=\"1e44444444444\"/></ClamorexMegaphone>"))) },
        { "empty", juce::MemoryBlock() },
        { "nested past the limit", nestedState (clx::kMaxXmlDepth + 1) },
        { "nested 2,000 deep", nestedState (2000) },
        { "nested 40,000 deep", nestedState (40000) },
    };

    for (const auto& [name, bytes] : cases)
    {
        // The small stack makes deep recursion fail where a normal one might hold. The bytes are
        // captured through an initialiser because a C++17 lambda cannot capture a structured
        // binding directly.
        ASSERT_TRUE (runOnSmallStack ([&, &bytes = bytes] { restore (other, bytes); })) << name;
        EXPECT_EQ (stateOf (other), before) << name;
        EXPECT_TRUE (other.history.canUndo()) << name;
    }

    other.setStateInformation (nullptr, 0);
    EXPECT_EQ (stateOf (other), before);
}

TEST_F (StateTest, NestingUpToTheLimitIsRestoredOnASmallStack)
{
    other.loadFactoryPreset (7);
    // This is the deepest state that is accepted, one level short of the first refused one. The
    // empty history below shows that it was restored and not turned away.
    const auto bytes = nestedState (clx::kMaxXmlDepth);
    ASSERT_TRUE (runOnSmallStack ([&] { restore (other, bytes); }));

    EXPECT_EQ (other.captureValues(), processor.captureValues());
    EXPECT_EQ (other.activeSlot, 1);
    EXPECT_FALSE (other.history.canUndo());
}

struct UnreadableCase
{
    const char* tag;
    const char* id;
    const char* value;
    float plain;
};

TEST_F (StateTest, AParameterValueThatIsNotANumberTakesTheDefault)
{
    // NaN in these spellings gives the default, such as 50 for horn or 5 for honk, but infinities
    // go to the ends of the range. 1e999 overflows to infinity and so gives 24. The EXTRA case
    // shows that a value is found by its id and not by its tag.
    const UnreadableCase cases[] = {
        { "PARAM", "horn", "nan", 50 },
        { "PARAM", "horn", "NaN", 50 },
        { "PARAM", "horn", "-nan", 50 },
        { "PARAM", "honk", " nan(1)", 5 },
        { "PARAM", "bypass", "nan", 0 },
        { "EXTRA", "drive", "nan", 45 },
        { "PARAM", "horn", "inf", 100 },
        { "PARAM", "input", "-inf", -24 },
        { "PARAM", "output", "1e999", 24 },
    };

    for (const auto& c : cases)
    {
        auto xml = xmlOf (processor);
        xml->removeChildElement (xml->getChildByAttribute ("id", c.id), true);
        auto* child = xml->createNewChildElement (c.tag);
        child->setAttribute ("id", c.id);
        child->setAttribute ("value", c.value);

        // 0.8 differs from each expected value, for example 80 against 50 for horn, so a value
        // that the restore left alone cannot pass.
        other.apvts.getParameter (c.id)->setValueNotifyingHost (0.8f);
        restore (other, bytesOf (*xml));
        EXPECT_NEAR (other.apvts.getRawParameterValue (c.id)->load(), c.plain, 1.0e-4f) << c.id << " " << c.value;

        // Saving again shows that the replacement also reached the stored state, and that no nan
        // is written on.
        const auto saved = xmlOf (other);
        const auto* written = saved->getChildByAttribute ("id", c.id);
        ASSERT_NE (written, nullptr) << c.value;
        EXPECT_NEAR (written->getDoubleAttribute ("value"), c.plain, 1.0e-4) << c.id << " " << c.value;
    }
}

TEST_F (StateTest, UnknownRootContentSurvivesAndABIsRebuilt)
{
    auto xml = xmlOf (processor);
    xml->setAttribute ("hostNote", "keep me");
    xml->createNewChildElement ("EXTRA")->setAttribute ("x", 1);
    xml->getChildByName ("AB")->setAttribute ("active", 0);
    restore (other, bytesOf (*xml));

    const auto again = xmlOf (other);
    EXPECT_EQ (again->getStringAttribute ("hostNote"), "keep me");
    EXPECT_NE (again->getChildByName ("EXTRA"), nullptr);
    // AB is written anew and put last, so the restored one must not stay among the unknown
    // content, or there would be two.
    EXPECT_EQ (again->getChildElement (again->getNumChildElements() - 1)->getTagName(), "AB");
    int abCount = 0;
    for (auto* child : again->getChildWithTagNameIterator ("AB"))
        abCount += child != nullptr ? 1 : 0;
    EXPECT_EQ (abCount, 1);
}

} // namespace
