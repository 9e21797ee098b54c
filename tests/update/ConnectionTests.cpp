/*
 * Runs Connection against real servers on loopback and checks the status, error text and bytes of
 * each reply. A small get reads into memory up to a limit, while a download streams into a scratch
 * file and must match the size the caller expects. Tables of cases drive the parameterised tests,
 * which look up a path on the server and compare the outcome with the row. The later tests cancel,
 * first from the progress callback or before the request, then from a second thread while a
 * request is blocked. A cancel is lasting, so each test works with its own Connection.
 */
#include "support/LoopbackServer.h"
#include "support/ScratchFolder.h"
#include "support/SilentServer.h"

#include "update/Connection.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <optional>
#include <thread>

using quorvane::update::Connection;

namespace
{
// Goes with status 0, when no HTTP reply arrived; a server that did reply is reported by its
// status number instead.
const char* const kNoAnswer = "no answer from the update server (are you online?)";

// The server's bodies count 0 to 250 over and over.
bool isPattern (const juce::MemoryBlock& block)
{
    // The cast matters where char is signed: byte 200 would read as -56 and never equal the index.
    // Because 251 does not divide a piece of 65536 bytes (the remainder is 25), a lost or repeated
    // piece shifts the count and shows up. A block cut short still passes, so callers check the
    // size too.
    for (size_t i = 0; i < block.getSize(); ++i)
        if (static_cast<unsigned char> (block[i]) != i % 251)
            return false;

    return true;
}

class ConnectionTest : public testing::Test
{
protected:
    LoopbackServer server;
    Connection connection;

    // A fatal failure here makes googletest skip the test body, so no case runs against a missing
    // server.
    void SetUp() override { ASSERT_TRUE (server.running()) << "python3 http_server.py did not start"; }
};

// One reply and what get must make of it. An empty error means success; a status of 200 can still
// come with an error, as when the body is too large.
struct GetCase
{
    const char* name;
    const char* path;
    int status;
    const char* error;
    long bodySize; // -1: not checked

    // googletest finds this by argument lookup and prints the row's name instead of the struct's
    // raw bytes.
    friend void PrintTo (const GetCase& c, std::ostream* os) { *os << c.name; }
};

// The limit passed in the test is 1048576, so the rows sit on it and one byte past it. In
// /early/1000/2000 the server announces 2000 bytes and closes after 1000: get accepts the short
// body without an error, whereas download reports the same reply as a failure.
const GetCase getCases[] = {
    { "small", "/bytes/10", 200, "", 10 },
    { "empty", "/bytes/0", 200, "", 0 },
    { "exactlyTheLimit", "/bytes/1048576", 200, "", 1048576 },
    { "oneByteOverTheLimit", "/bytes/1048577", 200, "the reply was too large", -1 },
    { "redirectNotFollowed", "/redirect", 301, "the update server answered 301", 0 },
    { "notFound", "/missing", 404, "the update server answered 404", 0 },
    { "bodyClosesEarlyIsShort", "/early/1000/2000", 200, "", 1000 },
    { "bodyLongerThanAnnouncedIsCut", "/longer/3000/2000", 200, "", 2000 },
};

class Get : public ConnectionTest, public testing::WithParamInterface<GetCase>
{
};

TEST_P (Get, ReadsTheReplyOrNamesTheFailure)
{
    const auto& c = GetParam();
    const auto got = connection.get (server.url (c.path), 1048576);

    EXPECT_EQ (got.status, c.status);
    EXPECT_EQ (got.error, juce::String (c.error));

    if (c.bodySize >= 0)
    {
        ASSERT_EQ (static_cast<long> (got.body.getSize()), c.bodySize);

        // The error replies are expected to leave an empty body, so only a 200 has a pattern to
        // compare.
        if (c.status == 200)
            EXPECT_TRUE (isPattern (got.body));
    }

    // The stream must be gone once the request returns, after a failure as much as after a
    // success.
    EXPECT_EQ (connection.stream, nullptr);
}

// The names become part of the test names, so within a table they must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P (Cases, Get, testing::ValuesIn (getCases),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST_F (ConnectionTest, GetAsksCachesForAFreshCopy)
{
    // This path sends the request's own headers back as the body. Header names ignore case, hence
    // the loose comparison below.
    const auto got = connection.get (server.url ("/headers"), 10000);
    ASSERT_EQ (got.status, 200);
    EXPECT_TRUE (got.body.toString().containsIgnoreCase ("Cache-Control: no-cache")) << got.body.toString();
}

TEST (ConnectionNoServer, RefusedConnectionIsNoAnswer)
{
    // Port 1 on loopback: nothing listens there.
    Connection connection;
    const auto got = connection.get ("http://127.0.0.1:1/updates/manifest.json", 1000);
    EXPECT_EQ (got.status, 0);
    EXPECT_EQ (got.error, kNoAnswer);
}

// A download into a fresh folder of its own.
class DownloadTest : public ConnectionTest
{
protected:
    // Declared before target, which is built from it; members are initialised in this order.
    juce::File folder = makeScratchFolder ("hollerdyne-connection-test");
    juce::File target = folder.getChildFile ("installer.exe");

    void SetUp() override
    {
        // A fatal failure inside this call returns only from the base SetUp, so the folder check
        // below still runs.
        ConnectionTest::SetUp();
        ASSERT_TRUE (folder.isDirectory());
    }

    void TearDown() override { folder.deleteRecursively(); }

    // The reply into memory, or a download into target.
    Connection::Got request (const juce::String& url, bool download)
    {
        return download ? connection.download (url, target, 1000000, {}) : connection.get (url, 1048576);
    }
};

// One download: expectedSize is what the update list would promise, separate from the length the
// server announces. A fileSize of 0 means the file was created but got no bytes, while -1 means it
// was never created.
struct DownloadCase
{
    const char* name;
    const char* path;
    std::int64_t expectedSize;
    int status;
    const char* error;
    std::int64_t fileSize; // -1: no file

    friend void PrintTo (const DownloadCase& c, std::ostream* os) { *os << c.name; }
};

// Data is written in pieces of 65536 bytes. With 200000 sent and 150000 expected, two pieces give
// 131072; a third would reach 196608, so it is refused before it is written. An error status
// leaves no file at all.
const DownloadCase downloadCases[] = {
    { "exactSize", "/bytes/2000", 2000, 200, "", 2000 },
    { "exactSizeManyPieces", "/bytes/300000", 300000, 200, "", 300000 },
    { "oneByteMoreNotWritten", "/bytes/2001", 2000, 200, "the download is larger than the update list says", 0 },
    { "largerStopsBeforeThePiece", "/bytes/200000", 150000, 200, "the download is larger than the update list says", 131072 },
    { "connectionClosesEarly", "/early/1000/2000", 2000, 200, "the download stopped part way (1000 of 2000 bytes)", 1000 },
    { "serverSendsLess", "/bytes/1000", 2000, 200, "the download stopped part way (1000 of 2000 bytes)", 1000 },
    { "bodyLongerThanAnnouncedIsCut", "/longer/3000/2000", 2000, 200, "", 2000 },
    { "announcedMoreThanTheList", "/longer/3000/3000", 2000, 200, "the download is larger than the update list says", 0 },
    { "notFound", "/missing", 2000, 404, "the update server answered 404", -1 },
    { "redirectNotFollowed", "/redirect", 10, 301, "the update server answered 301", -1 },
};

class Download : public DownloadTest, public testing::WithParamInterface<DownloadCase>
{
};

TEST_P (Download, StreamsExactlyTheListedSize)
{
    const auto& c = GetParam();
    const auto got = connection.download (server.url (c.path), target, c.expectedSize, {});

    EXPECT_EQ (got.status, c.status);
    EXPECT_EQ (got.error, juce::String (c.error));
    // The bytes go to the file, so the memory body stays empty.
    EXPECT_EQ (got.body.getSize(), 0u);
    EXPECT_EQ (connection.stream, nullptr);

    if (c.fileSize < 0)
    {
        EXPECT_FALSE (target.exists());
        return;
    }

    juce::MemoryBlock written;
    ASSERT_TRUE (target.existsAsFile());
    target.loadFileAsData (written);
    EXPECT_EQ (static_cast<std::int64_t> (written.getSize()), c.fileSize);
    // Holds for partial files too, since what was written must be an unbroken start of the body.
    EXPECT_TRUE (isPattern (written));
}

INSTANTIATE_TEST_SUITE_P (Cases, Download, testing::ValuesIn (downloadCases),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST_F (DownloadTest, ReplacesAnEarlierFile)
{
    // Leaves 15000 bytes in place. Writing over them without truncating would keep that size, and
    // appending would give 15100, so the 100 checked below rules out both.
    target.replaceWithText (juce::String::repeatedString ("old", 5000));
    const auto got = connection.download (server.url ("/bytes/100"), target, 100, {});
    EXPECT_EQ (got.error, "");
    EXPECT_EQ (target.getSize(), 100);
}

TEST_F (DownloadTest, ProgressReportsRunningTotals)
{
    std::vector<std::int64_t> totals;
    const auto got = connection.download (server.url ("/bytes/300000"), target, 300000,
                                          [&] (std::int64_t n) { totals.push_back (n); return true; });
    ASSERT_EQ (got.error, "");
    // Must stop the test here, because back() on an empty vector is undefined.
    ASSERT_FALSE (totals.empty());
    EXPECT_TRUE (std::is_sorted (totals.begin(), totals.end()));
    EXPECT_EQ (totals.back(), 300000);
}

TEST_F (DownloadTest, ProgressReturningFalseCancels)
{
    int calls = 0;
    const auto got = connection.download (server.url ("/bytes/300000"), target, 300000,
                                          [&] (std::int64_t) { ++calls; return false; });
    EXPECT_EQ (got.error, "cancelled");
    EXPECT_EQ (calls, 1);
    EXPECT_TRUE (connection.cancelled);
    // The callback runs after its piece is on disk, so one full piece remains: cancelling does not
    // remove the file.
    EXPECT_EQ (target.getSize(), 65536);

    // Once cancelled, the connection makes no further request.
    const auto before = server.requestsSeen();
    EXPECT_EQ (connection.get (server.url ("/bytes/10"), 100).error, "cancelled");
    EXPECT_EQ (server.requestsSeen(), before);
}

TEST_F (DownloadTest, UnwritableFolderIsNamed)
{
    const auto missingFolder = folder.getChildFile ("not-there");
    const auto got = connection.download (server.url ("/bytes/100"), missingFolder.getChildFile ("a.exe"), 100, {});
    // The reply is accepted before the file is opened, so the status is 200 although nothing could
    // be saved. The error names the folder, not the file.
    EXPECT_EQ (got.status, 200);
    EXPECT_EQ (got.error, "could not write to " + missingFolder.getFullPathName());
    EXPECT_EQ (connection.stream, nullptr);
}

TEST_F (DownloadTest, FailedWriteIsReported)
{
    // A file-size limit makes the disk look full part way through.
    const auto previousHandler = std::signal (SIGXFSZ, SIG_IGN);
    rlimit previous {};
    ASSERT_EQ (getrlimit (RLIMIT_FSIZE, &previous), 0);
    rlimit limited = previous;
    // Only the soft limit drops, so it can be raised again without privileges. The first 65536
    // bytes fit; the second piece would end at 131072 and crosses 100000.
    limited.rlim_cur = 100000;
    ASSERT_EQ (setrlimit (RLIMIT_FSIZE, &limited), 0);

    const auto got = connection.download (server.url ("/bytes/300000"), target, 300000, {});

    // The limit covers the whole process, so it is lifted before anything else is checked or
    // reported.
    setrlimit (RLIMIT_FSIZE, &previous);
    std::signal (SIGXFSZ, previousHandler);
    EXPECT_EQ (got.error, "could not write the download (is the disk full?)");
}

TEST_F (ConnectionTest, CancelBeforeOpenSendsNoRequest)
{
    // No request is running yet; the cancel must be remembered and stop both kinds of request that
    // follow.
    connection.cancel();
    const auto got = connection.get (server.url ("/bytes/10"), 100);
    EXPECT_EQ (got.status, 0);
    EXPECT_EQ (got.error, "cancelled");

    const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("hollerdyne-never-written.exe");
    EXPECT_EQ (connection.download (server.url ("/bytes/10"), file, 10, {}).error, "cancelled");
    EXPECT_FALSE (file.exists());
    EXPECT_EQ (server.requestsSeen(), 0);
}

struct CancelCase
{
    const char* name;
    const char* path;
    bool download;

    friend void PrintTo (const CancelCase& c, std::ostream* os) { *os << c.name; }
};

const CancelCase cancelCases[] = {
    { "duringBlockingRead", "/slow", false },
    { "duringBlockingDownload", "/slow", true },
    { "whileWaitingForAnswer", "/silent", false },
};

class CancelFromAnotherThread : public DownloadTest, public testing::WithParamInterface<CancelCase>
{
};

TEST_P (CancelFromAnotherThread, ReturnsPromptly)
{
    const auto& c = GetParam();
    Connection::Got got;
    // Atomic because the test thread reads it while the worker runs. The result needs no such
    // care: it is read only after join.
    std::atomic<bool> done { false };

    std::thread worker ([&]
    {
        got = request (server.url (c.path), c.download);
        done = true;
    });

    std::this_thread::sleep_for (std::chrono::milliseconds (400));
    // Shows that the request is still blocked, so the cancel interrupts it rather than arriving
    // after it ended. An ASSERT would return with the thread unjoined, which ends the process.
    EXPECT_FALSE (done);
    const auto cancelledAt = std::chrono::steady_clock::now();
    connection.cancel();
    worker.join();
    // Taken after join, so it covers the time the request needs to unwind, not just the cancel
    // call.
    const auto took = std::chrono::steady_clock::now() - cancelledAt;

    EXPECT_EQ (got.error, "cancelled");
    EXPECT_LT (took, std::chrono::milliseconds (2500));
    EXPECT_EQ (connection.stream, nullptr);
}

INSTANTIATE_TEST_SUITE_P (Cases, CancelFromAnotherThread, testing::ValuesIn (cancelCases),
                          [] (const auto& info) { return std::string (info.param.name); });

struct HeldCase
{
    const char* name;
    const char* scheme;
    bool download;

    friend void PrintTo (const HeldCase& c, std::ostream* os) { *os << c.name; }
};

const HeldCase heldCases[] = {
    { "getOverHttp", "http", false },
    { "getOverHttps", "https", false },
    { "downloadOverHttps", "https", true },
};

class CancelWhileHeld : public DownloadTest, public testing::WithParamInterface<HeldCase>
{
};

// A server that accepts and never answers holds the request inside libcurl, where a cancel does
// not wake it: cancel itself returns at once, and the request ends "cancelled" when the
// connection goes.
TEST_P (CancelWhileHeld, ReturnsAtOnceAndTheRequestEndsCancelled)
{
    const auto& c = GetParam();
    // Held in an optional so that the test can destroy the server, and with it the connection,
    // part way through.
    std::optional<SilentServer> silent (std::in_place);
    ASSERT_TRUE (silent->running());
    const auto url = silent->url (c.scheme);
    Connection::Got got;
    std::thread worker ([&] { got = request (url, c.download); });
    EXPECT_TRUE (silent->waitUntilHeld());

    const auto cancelledAt = std::chrono::steady_clock::now();
    connection.cancel();
    // Times the cancel call alone, while the worker is still held.
    EXPECT_LT (std::chrono::steady_clock::now() - cancelledAt, std::chrono::milliseconds (100));

    // Must come before join, as dropping the connection is what lets the worker finish. The result
    // must still read "cancelled", not "no answer".
    silent.reset();
    worker.join();
    EXPECT_EQ (got.error, "cancelled");
    EXPECT_EQ (connection.stream, nullptr);
}

INSTANTIATE_TEST_SUITE_P (Cases, CancelWhileHeld, testing::ValuesIn (heldCases),
                          [] (const auto& info) { return std::string (info.param.name); });
} // namespace
