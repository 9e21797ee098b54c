/*
 * Runs a job's HTTP requests one at a time and lets another thread stop them. Both get and
 * download go through open, read the stream in pieces until it ends, fails a check or is
 * cancelled, and then close it. The lock guards creating, cancelling and destroying the stream,
 * while connecting and reading run without it. The cancelled flag is not cleared here, so one
 * cancel also ends later requests.
 */
#include "update/Connection.h"

namespace quorvane::update
{

namespace
{
constexpr int kConnectionTimeoutMs = 20000;
constexpr int kReplyPieceBytes = 16384;
constexpr int kDownloadPieceBytes = 65536;
constexpr size_t kFileBufferBytes = 16384;

const char* const kCancelled = "cancelled";
} // namespace

// Sets the flag before taking the lock: either open sees the flag after making its stream, or this
// finds the stream and cancels it.
void Connection::cancel()
{
    cancelled.exchange (true);
    const juce::ScopedLock sl (lock);

    if (stream != nullptr)
        stream->cancel();
}

void Connection::closeStream()
{
    const juce::ScopedLock sl (lock);
    stream.reset();
}

// True leaves the stream open for the caller to read and close; false leaves none and sets
// got.error.
bool Connection::open (const juce::String& url, const juce::String& extraHeaders, Got& got)
{
    if (cancelled)
    {
        got.error = kCancelled;
        return false;
    }

    juce::WebInputStream* opened = nullptr;

    {
        const juce::ScopedLock sl (lock);
        stream = std::make_unique<juce::WebInputStream> (juce::URL (url), false);
        // Redirects are not followed, so one arrives as its own status, such as 302, and fails the
        // check for 200 below.
        stream->withConnectionTimeout (kConnectionTimeoutMs).withNumRedirectsToFollow (0);

        if (extraHeaders.isNotEmpty())
            stream->withExtraHeaders (extraHeaders);

        if (cancelled)
            stream->cancel();

        opened = stream.get();
    }

    // Without the lock, so that a cancel can interrupt a blocking connect.
    if (opened->connect (nullptr))
    {
        got.status = opened->getStatusCode();

        if (cancelled)
            got.error = kCancelled;
        else if (opened->isError())
            got.error = kNoAnswer;
        else if (got.status != 200)
            got.error = "the update server answered " + juce::String (got.status);
    }
    else
    {
        got.status = 0;
        got.error = cancelled ? kCancelled : kNoAnswer;
    }

    if (got.error.isEmpty())
        return true;

    closeStream();
    return false;
}

Connection::Got Connection::get (const juce::String& url, int maxBytes)
{
    Got got;

    if (! open (url, "Cache-Control: no-cache\r\n", got))
        return got;

    {
        juce::MemoryOutputStream body (got.body, false);
        juce::HeapBlock<char> piece (kReplyPieceBytes);
        std::int64_t total = 0;

        while (! cancelled)
        {
            const auto count = stream->read (piece.get(), kReplyPieceBytes);

            if (count <= 0)
                break;

            body.write (piece.get(), static_cast<size_t> (count));
            total += count;

            // Checked after the piece is stored, so a refused reply may hold up to one piece more
            // than maxBytes.
            if (total > maxBytes)
            {
                got.error = "the reply was too large";
                break;
            }
        }

        body.flush();
    }

    closeStream();

    if (cancelled)
        got.error = kCancelled;

    return got;
}

Connection::Got Connection::download (const juce::String& url, const juce::File& file,
                                      std::int64_t expectedSize, const Progress& progress)
{
    Got got;

    if (! open (url, {}, got))
        return got;

    // FileOutputStream appends to an existing file, so old bytes would stay in front of the
    // download.
    if (file.exists())
        file.deleteFile();

    juce::FileOutputStream out (file, kFileBufferBytes);

    if (! out.openedOk())
    {
        closeStream();
        got.error = "could not write to " + file.getParentDirectory().getFullPathName();
        return got;
    }

    juce::HeapBlock<char> piece (kDownloadPieceBytes);
    std::int64_t total = 0;

    while (! cancelled)
    {
        const auto count = stream->read (piece.get(), kDownloadPieceBytes);

        if (count < 1)
            break;

        total += count;

        // Stops before the surplus piece reaches the disk.
        if (total > expectedSize)
        {
            got.error = "the download is larger than the update list says";
            break;
        }

        if (! out.write (piece.get(), static_cast<size_t> (count)))
        {
            got.error = "could not write the download (is the disk full?)";
            break;
        }

        // A false from progress sets the same flag as cancel.
        if (progress && ! progress (total))
            cancelled.exchange (true);
    }

    out.flush();
    closeStream();

    // Cancelling outranks other errors, and an earlier error is kept over the size check. With
    // 100000 bytes expected, an end after 65536 counts as stopped part way.
    if (cancelled)
        got.error = kCancelled;
    else if (total != expectedSize && got.error.isEmpty())
        got.error = "the download stopped part way (" + juce::String (total) + " of "
                  + juce::String (expectedSize) + " bytes)";

    return got;
}

} // namespace quorvane::update
