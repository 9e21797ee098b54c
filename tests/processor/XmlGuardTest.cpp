/*
 * Runs five text checks over tables of accepted and refused inputs. Each check takes a pointer and
 * a length, works on the raw text and returns true for text that it lets through to JUCE's XML
 * reader. A true answer covers one danger only, so several accepted cases are not valid XML. The
 * nesting check has to follow the parser's own way of counting, even for broken markup.
 */
#include "processor/XmlGuard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{

struct Utf8Case
{
    const char* name;
    std::string bytes;
    bool wellFormed;
};

TEST (XmlGuard, AcceptsWellFormedTextAndRefusesWhatTheParserWouldOverrun)
{
    // The text ends at the first zero byte, so the junk after it does not count; that case needs
    // the explicit length of 4 to keep the zero. The lead 0xc1 and the A are separate literals, as
    // the A would otherwise be read as a further digit of the hex escape.
    const Utf8Case cases[] = {
        { "ascii", "<BrayolaPreset/>", true },
        { "empty", "", true },
        { "two-byte", "caf\xc3\xa9", true },
        { "four-byte", "\xf0\x9f\x93\xa3", true },
        { "byte-order mark", "\xef\xbb\xbf<a/>", true },
        { "junk after a zero byte", std::string ("ok\0\xe5", 4), true },
        { "lead byte at the end", "abc\xe5", false },
        { "sequence cut short", "\xe5\xe5\xe5", false },
        { "lone continuation", "\x80", false },
        { "lead without continuation", "\xc1" "A", false },
        { "overlong lead", "\xc0\xaf", false },
        { "beyond the code space", "\xf5\x80\x80\x80", false },
        { "four-byte cut short", "\xf0\x9f\x93", false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (clx::isWellFormedUtf8 (c.bytes.data(), c.bytes.size()), c.wellFormed) << c.name;
}

struct InstructionCase
{
    const char* name;
    const char* text;
    bool accepted;
};

TEST (XmlGuard, RefusesProcessingInstructionsAfterTheRootStarts)
{
    // In the unterminated case the instruction runs on to the first question mark with a closing
    // bracket, so the a element is inside it and no root ever starts.
    const InstructionCase cases[] = {
        { "declaration only", "<?xml version=\"1.0\"?>\n<a x=\"1\"><b/></a>", true },
        { "prologue comment and instruction", "<?xml?><!-- c --><?style x?><a/>", true },
        { "instruction inside the root", "<?xml?><a><b/><?pi x?>text</a>", false },
        { "instruction after the root", "<a/><?pi?>", false },
        { "question mark in an attribute", "<a x=\"?\"/>", true },
        { "no elements at all", "<?xml version=\"1.0\"?>", true },
        { "unterminated prologue instruction", "<?xml <a><?x?>", true },
    };

    for (const auto& c : cases)
        EXPECT_EQ (clx::hasNoInstructionInContent (c.text, std::strlen (c.text)), c.accepted) << c.name;
}

TEST (XmlGuard, AcceptsOnlyTheEntitiesJuceCanExpand)
{
    // Finding a semicolon after the ampersand is not enough: in the markup and bare hex mark cases
    // one does follow, but what stands between is neither a known name nor digits.
    const InstructionCase cases[] = {
        { "named entities", "<a x=\"&amp;&lt;&gt;&quot;&apos;\"/>", true },
        { "decimal and hex references", "<a>&#60;&#x1F4E3;</a>", true },
        { "unknown name", "<a>&nbsp;</a>", false },
        { "markup as a name", "<a>&<b>x</b>;</a>", false },
        { "no semicolon", "<a>fish & chips</a>", false },
        { "too many digits", "<a>&#44444444444;</a>", false },
        { "hex without digits", "<a>&#x;</a>", false },
        { "letters in a decimal reference", "<a>&#6a;</a>", false },
        { "empty name", "<a>&;</a>", false },
        { "bare number sign", "<a>&#;</a>", false },
        { "bare hex mark", "<a>&#x</a>;", false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (clx::hasOnlyPlainEntities (c.text, std::strlen (c.text)), c.accepted) << c.name;
}

TEST (XmlGuard, RefusesExponentsTooLongForJucesNumberReader)
{
    // The limit is six digits, without the sign and leading zeros: 0000000000000123 counts as
    // three, 1234567 as seven. An e starts an exponent only after a number, so fee12345678 passes.
    const InstructionCase cases[] = {
        { "plain numbers", "<a v=\"0.5000000 1e10 2.5E-300\"/>", true },
        { "leading zeros do not count", "<a v=\"4e0000000000000123\"/>", true },
        { "six digits", "<a v=\"1e999999\"/>", true },
        { "seven digits", "<a v=\"1e1234567\"/>", false },
        { "after a decimal point", "<a v=\"3.e-44444444444\"/>", false },
        { "a word is not a number", "<a name=\"fee12345678\"/>", true },
    };

    for (const auto& c : cases)
        EXPECT_EQ (clx::hasNoLongExponent (c.text, std::strlen (c.text)), c.accepted) << c.name;
}

std::string repeated (const std::string& text, int times)
{
    std::string result;

    for (int i = 0; i < times; ++i)
        result += text;

    return result;
}

// `levels` elements, each inside the one before.
std::string nested (int levels)
{
    return repeated ("<e>", levels) + repeated ("</e>", levels);
}

struct NestingCase
{
    const char* name;
    std::string text;
    bool accepted;
};

TEST (XmlGuard, RefusesNestingPastTheLimitCountedAsTheParserCounts)
{
    // These b elements are never closed and reach the limit by themselves, so a single enclosing
    // element takes them past it. Where they stand in a comment, CDATA or a quoted value, they
    // must not count at all.
    const auto deep = repeated ("<b>", clx::kMaxXmlDepth);
    // Broken markup counts as the parser would take it. After a stray quote in the root's tag the
    // b elements add no depth, while after the same quote in a child's tag they do. A tag without
    // a name closes its parent, so 1000 such pairs never go deeper than two levels.
    const NestingCase cases[] = {
        { "a preset file", "<?xml version=\"1.0\"?>\r\n<P a=\"1\">\r\n  <PARAM id=\"honk\" value=\"6\"/>\r\n</P>\r\n", true },
        { "at the limit", nested (clx::kMaxXmlDepth), true },
        { "past the limit", nested (clx::kMaxXmlDepth + 1), false },
        { "never closed", "<a>" + deep, false },
        { "empty elements", "<a>" + repeated ("<b/><c />", 1000) + "</a>", true },
        { "closed siblings", "<a>" + repeated ("<b>x</b>", 1000) + "</a>", true },
        { "in a comment", "<a><!--" + deep + "--></a>", true },
        { "in a comment in text", "<a>text<!--" + deep + "-->more</a>", true },
        { "in CDATA", "<a><![CDATA[" + deep + "]]></a>", true },
        { "in attribute values", "<a x=\"" + deep + "\" y='" + deep + "'/>", true },
        { "'>' in attribute values", "<a>" + repeated ("<b x=\">\" y='/>'/>", 100) + "</a>", true },
        { "in the prologue", "<?xml version=\"1.0\"?><!-- " + deep + " --><!DOCTYPE a [" + deep + repeated (">", clx::kMaxXmlDepth) + "]><a/>", true },
        { "gap after '<'", "<a>" + repeated ("< b>", clx::kMaxXmlDepth) + "</a>", false },
        { "after an illegal character in a tag", "<r><a \"" + deep + "\">", false },
        { "after a quote in text", "<a>\"" + deep + "\"</a>", false },
        { "after an unquoted attribute value", "<r><a x=1 " + deep, false },
        { "illegal character in the root", "<a \"" + deep, true },
        { "a tag without a name ends its parent", "<a>" + repeated ("<b><!x>", 1000) + "</a>", true },
        { "after the root", "<a/>" + deep, true },
        { "an unclosed comment inside a tag", deep + "<a <!-->", false },
        { "an unclosed instruction inside a tag", deep + "<a <?>", false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (clx::hasNoDeepNesting (c.text.data(), c.text.size()), c.accepted) << c.name;
}

} // namespace
