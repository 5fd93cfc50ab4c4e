#include "OutputFile.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cstdlib>
#include <stdexcept>
#include <sys/stat.h>

namespace
{
bool IsFile (const struct stat& info, const std::string& path)
{
    struct stat other {};
    return ::stat (path.c_str(), &other) == 0 && other.st_dev == info.st_dev && other.st_ino == info.st_ino;
}
} // namespace

OutputWavFile::OutputWavFile (const std::string& pathGiven, const std::optional<std::string>& inputPath)
    : path (pathGiven),
      target (FileAt (pathGiven))
{
    const auto name = target.getFullPathName().toStdString();
    struct stat info {};
    if (::stat (name.c_str(), &info) == 0)
    {
        if (S_ISDIR (info.st_mode))
            Refuse ("is a folder");
        if (! S_ISREG (info.st_mode))
            Refuse ("is not a regular file (a device, pipe or socket); give the name of a file to write");
        // The same file by any name: another path, a link, a hard link.
        if (inputPath && IsFile (info, FileAt (*inputPath).getFullPathName().toStdString()))
            Refuse ("is the input file; give another name for the output");

        if (char* const resolved = ::realpath (name.c_str(), nullptr))
        {
            target = juce::File (juce::String::fromUTF8 (resolved));
            std::free (resolved);
        }
    }
    else if (::lstat (name.c_str(), &info) == 0 && S_ISLNK (info.st_mode))
        Refuse ("is a link to a file that does not exist");

    const auto folder = target.getParentDirectory();
    if (! folder.isDirectory())
        Refuse ("cannot be written: there is no folder " + folder.getFullPathName().toStdString());

    temporary = std::make_unique<juce::TemporaryFile> (target);
    stream = std::make_unique<juce::FileOutputStream> (temporary->getFile());
    if (stream->failedToOpen())
        Refuse ("cannot be written: " + stream->getStatus().getErrorMessage().toStdString());
}

OutputWavFile::~OutputWavFile() = default;

void OutputWavFile::Refuse (const std::string& why) const
{
    throw std::runtime_error (path + ": " + why);
}

void OutputWavFile::Write (const AudioClip& clip)
{
    if (stream == nullptr)
        Refuse ("is written once only");

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), clip.sampleRate, unsigned (clip.samples.getNumChannels()), 32, {}, 0));
    if (writer == nullptr)
        Refuse ("no WAV writer for this format");
    stream.release(); // the writer owns it now

    const bool written = writer->writeFromAudioSampleBuffer (clip.samples, 0, clip.samples.getNumSamples());
    writer.reset();
    if (! written || ! temporary->overwriteTargetFileWithTemporary())
        Refuse ("cannot be written");
}
