/*
 * Opens the render's input and picks how the plug-in reads it. With no input path it reads a test
 * signal at the given rate, or at 48000 Hz. Otherwise it reads the WAV file: warnings about its
 * header go to standard error, and the description gains what the summary should tell. When the
 * session's rate differs from the file's, the file is wrapped in a resampler and that in a
 * read-ahead source, which Source then returns. WarnOfSilencedSamples reports afterwards how many
 * of the file's samples were rendered as silence.
 */
#include "RenderInput.h"

#include "OutputLevels.h"
#include "TestSignal.h"

#include <iostream>
#include <stdexcept>

namespace
{
// Warns of what other programs may read otherwise: the description gains
// what the summary should tell.
void WarnOfHeader (const WavHeader& header, const std::string& path, std::string& description)
{
    // Other programs may stop at the RIFF size, or refuse the file.
    if (header.riffSizeTooSmall)
        std::cerr << "warning: " << path << ": its RIFF header claims " << *header.riffSizeTooSmall
                  << " bytes, too few to hold its chunks; they were read all the same\n";

    if (header.secondDataChunk)
        std::cerr << "warning: " << path << ": holds more than one data chunk; the first is rendered, as other "
                  << "programs read it, and the others are passed over\n";

    // A file cut short is rendered as far as it goes, and said to be.
    if (header.framesClaimed > header.framesPresent)
    {
        // Both durations come from frame counts at the file's rate: 96000 claimed and 48000
        // present at 48000 Hz give two seconds claimed and one read.
        const double rate = header.sampleRate;
        const auto claimed = Seconds (double (header.framesClaimed) / rate);
        const auto read = Seconds (double (header.framesPresent) / rate);
        std::cerr << "warning: " << path << ": its header claims " << header.framesClaimed << " frames (" << claimed
                  << "), but the file holds " << header.framesPresent << " (" << read << "); rendering those\n";
        // The same two durations go into the description, so the summary also tells that the
        // render is shorter than the header promises.
        description += " (cut short: " + read + " of the " + claimed + " its header claims)";
    }

    // Audio its header does not count, perhaps, or anything else: other
    // programs may read it.
    if (const auto unread = header.framesUnread; unread > 0)
        std::cerr << "warning: " << path << ": after its last chunk, the file holds " << unread
                  << (unread == 1 ? " frame (" : " frames (") << Seconds (double (unread) / header.sampleRate)
                  << ") that no chunk claims, left unread\n";
}
} // namespace

RenderInput::RenderInput (const RenderOptions& options)
{
    if (! options.inputPath)
    {
        // There is no file to take a rate from, so the session's rate is the one given, or 48 kHz.
        mTestSignal.emplace (TestSignal (options.sampleRate.value_or (48000.0)));
        mRead = &*mTestSignal;
        mDescription = "the built-in test signal (percussive hits and a chord)";
        return;
    }

    const auto& path = *options.inputPath;
    // A file that cannot be read makes this throw, so the constructor throws before any member
    // points at it.
    mFile.emplace (path);
    mRead = &*mFile;
    mDescription = path;
    WarnOfHeader (mFile->Header(), path, mDescription);

    const double fileRate = mFile->SampleRate();
    const double rate = options.sampleRate.value_or (fileRate);
    // Parse already holds a given --rate within these bounds, so this fails only when the rate is
    // the file's own. That is why the message names the file's rate and asks for --rate.
    if (rate < RenderOptions::lowestRate || rate > RenderOptions::highestRate)
        throw std::runtime_error (path + ": its sample rate of " + std::to_string (int64_t (fileRate))
                                  + " Hz is outside what the plug-in renders; give --rate");

    if (rate != fileRate)
    {
        // The resampler is made before the read-ahead source because the read-ahead thread starts
        // reading it at once. The header declares them in this order, so the reader is destroyed
        // first and its thread stops before the resampler goes.
        mResampled.emplace (*mFile, rate);
        mReadAhead.emplace (*mResampled);
        mDescription += " (resampled from " + std::to_string (int64_t (fileRate)) + " Hz)";
    }
}

void RenderInput::WarnOfSilencedSamples() const
{
    // The test signal has no file, so it has no samples to silence and nothing to warn of.
    if (! mFile || mFile->SamplesSilenced() == 0)
        return;

    const auto count = mFile->SamplesSilenced();
    std::cerr << "warning: " << count << (count == 1 ? " sample of " : " samples of ") << mFile->Path()
              << (count == 1 ? " is" : " are") << " not finite or above 1e5 and "
              << (count == 1 ? "was" : "were") << " rendered as silence\n";
}
