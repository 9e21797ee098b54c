/*
 * Checks, by the sizes in the generated source, that text files grow by their carriage returns
 * under --crlf-text while a PNG keeps its size. SetUp runs the Python generator on three real
 * resources and loads the resulting WinText.cpp, which the test then searches as text.
 */
#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

namespace
{
// Runs the table generator the way a Windows build does and reads back what it embedded.
struct WindowsTextTable : ::testing::Test
{
    void SetUp() override
    {
        // From tests/tools, two more steps up lead to the project root.
        root = juce::File (__FILE__).getParentDirectory().getParentDirectory().getParentDirectory();
        out = juce::File::createTempFile ("binarydata");
        ASSERT_TRUE (out.createDirectory());

        juce::ChildProcess python;
        ASSERT_TRUE (python.start (juce::StringArray {
            "python3", root.getChildFile ("tools/binarydata/binarydata.py").getFullPathName(), "--namespace", "WinText",
            "--out-dir", out.getFullPathName(), "--crlf-text",
            root.getChildFile ("resources/THIRD-PARTY-NOTICES.txt").getFullPathName(),
            root.getChildFile ("resources/brayola-logo.svg").getFullPathName(),
            root.getChildFile ("resources/rimglow@1x.png").getFullPathName() }));
        python.waitForProcessToFinish (30000);
        ASSERT_EQ (python.getExitCode(), 0u) << python.readAllProcessOutput();
        source = out.getChildFile ("WinText.cpp").loadFileAsString();
    }

    void TearDown() override { out.deleteRecursively(); }

    // The sums hold only while the text resources are stored with bare line feeds.
    juce::int64 lfSize (const char* name) const { return root.getChildFile ("resources").getChildFile (name).getSize(); }

    juce::File root, out;
    juce::String source;
};

TEST_F (WindowsTextTable, TextFilesGetCrLfAndImagesStayAsTheyAre)
{
    const struct
    {
        const char* file;
        const char* id;
        // One byte for each line feed, so it changes when a resource gains or loses a line.
        juce::int64 extra;
    } cases[] = {
        { "THIRD-PARTY-NOTICES.txt", "THIRDPARTYNOTICES_txt", 542 },
        { "brayola-logo.svg", "brayolalogo_svg", 6 },
        { "rimglow@1x.png", "rimglow1x_png", 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file);
        EXPECT_TRUE (source.contains ("\"" + juce::String (c.id) + "\""));
        // The comma and brace fix both ends of the number, so 16 cannot pass for 6.
        EXPECT_TRUE (source.contains (", " + juce::String (lfSize (c.file) + c.extra) + " },"));
    }
}
} // namespace
