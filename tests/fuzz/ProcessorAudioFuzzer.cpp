// Drives the processor as hosts do: arbitrary audio (NaN, infinities, values
// near the float maximum, denormals), parameter automation, switches of
// algorithm and variant and new sample rates between blocks of arbitrary size.
// Whatever came before, every output sample is finite; and after a stretch of
// ordinary input the output is no louder than a reverb can make of what the
// engine took in.
#include "FuzzFailures.h"
#include "PluginProcessor.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>

namespace
{
// The fuzzer's bytes, read front to back; zeros once they run out.
class Bytes
{
public:
    Bytes (const uint8_t* dataToUse, size_t sizeOfData) : data (dataToUse), size (sizeOfData) {}

    bool exhausted() const { return position >= size; }
    uint8_t byte() { return position < size ? data[position++] : 0; }

    int word()
    {
        const int low = byte();
        return low | (byte() << 8);
    }

    float sample()
    {
        uint32_t bits = 0;

        for (int i = 0; i < 4; ++i)
            bits |= static_cast<uint32_t> (byte()) << (8 * i);

        float value;
        std::memcpy (&value, &bits, sizeof (value));
        return value;
    }

private:
    const uint8_t* data;
    size_t size;
    size_t position = 0;
};

// The rates hosts run at, and beyond. Below 8 kHz delays get shorter than
// the modulation's swing, loops may run away and only finiteness holds.
constexpr double rates[] = { 8000, 11025, 16000, 22050, 32000, 44100, 48000, 88200,
                             96000, 176400, 192000, 352800, 384000, 705600, 768000 };
constexpr double ordinaryRates[] = { 44100, 48000 };

// A rate from a choice of 0 to 127: half the choices range over every rate,
// the other half keep to the ordinary ones, which most hosts run and which
// are far cheaper to prepare for than the highest.
double rateFor (int choice)
{
    return choice < 64 ? rates[choice % std::size (rates)] : ordinaryRates[choice % std::size (ordinaryRates)];
}

constexpr int maxSteps = 32;

// The stretch first gives the output filters time to lose what a change of
// rate left in them: carried over to a far higher rate, their state can swing
// out to about the bound and dies away over several thousand frames. The
// checked part then outlasts the shorter loops (about 40 ms at 48 kHz), so
// whatever still circulates in them reaches the output within it.
constexpr int stretchFrames = 4096;
constexpr int checkedFrames = 2048;   // at the end of the stretch

// A decaying reverb gives back far less than this many times the loudest
// sample it heard.
constexpr float largestGain = 100.0f;

class Session
{
public:
    // A new instance, as a host makes one: every run starts from the same
    // state, whatever the run before it left behind.
    Session (bool stereo, double rate) : processor (std::make_unique<VelmoraAudioProcessor>())
    {
        if (! stereo && ! processor->setBusesLayout ({ { juce::AudioChannelSet::mono() }, { juce::AudioChannelSet::mono() } }))
            fail ("mono layout refused");

        processor->prepareToPlay (rate, 512);
    }

    int numChannels() const { return processor->getTotalNumInputChannels(); }

    // The selection the instance starts with. Its rings are still empty, so
    // there is nothing to clear.
    void start (int algorithm, int variant)
    {
        processor->algorithmIndex = algorithm;
        processor->variantIndex = variant;
        processor->setDelayTimesAndGainValues();
    }

    // What the editor does on a click.
    void select (int algorithm, int variant)
    {
        start (algorithm, variant);
        processor->emptyDelayBuffers();
    }

    // As a host automates: a normalised value.
    void automate (int index, float normalised)
    {
        processor->getParameters()[index]->setValue (normalised);
    }

    void prepare (double rate) { processor->prepareToPlay (rate, 512); }

    // One block of `length` frames with samples from `next` (channel, frame);
    // returns the loudest output sample.
    template <typename Next>
    float process (int length, Next&& next)
    {
        juce::AudioBuffer<float> buffer (numChannels(), length);

        for (int ch = 0; ch < numChannels(); ++ch)
        {
            float* const samples = buffer.getWritePointer (ch);

            for (int i = 0; i < length; ++i)
            {
                const float x = next (ch, i);
                samples[i] = x;

                if (std::abs (x) <= VelmoraAudioProcessor::largestInput)
                    loudestHeard = std::max (loudestHeard, std::abs (x));
            }
        }

        juce::MidiBuffer midi;
        processor->processBlock (buffer, midi);

        float loudest = 0.0f;

        for (int ch = 0; ch < numChannels(); ++ch)
        {
            const float* const samples = buffer.getReadPointer (ch);

            for (int i = 0; i < length; ++i)
            {
                const float y = samples[i];

                if (! std::isfinite (y))
                    fail ("an output sample is not finite");

                loudest = std::max (loudest, std::abs (y));
            }
        }

        return loudest;
    }

    float loudestHeard = 0.0f;   // of the samples the engine takes as audio

private:
    std::unique_ptr<VelmoraAudioProcessor> processor;
};

// One block of arbitrary audio: samples straight from the bytes, or a whole
// block made from one value the bytes give. Returns its length.
int processArbitraryBlock (Session& session, Bytes& bytes)
{
    const int length = bytes.word() % 2049;
    const int kind = bytes.byte() % 5;

    if (kind == 0)
    {
        session.process (length, [&] (int, int) { return bytes.sample(); });
        return length;
    }

    const float value = bytes.sample();
    juce::Random random (bytes.byte());

    session.process (length, [&] (int, int i)
    {
        switch (kind)
        {
            case 1:  return value;
            case 2:  return value * (2.0f * random.nextFloat() - 1.0f);
            case 3:  return (i % 2 == 0) ? value : -value;
            default: return i == 0 ? value : 0.0f;
        }
    });

    return length;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // The engine's own assertions are failures too.
    FailOnAssertions();

    Bytes bytes (data, size);
    const int setup = bytes.byte();
    Session session ((setup & 1) != 0, rateFor (setup >> 1));
    const int firstAlgorithm = bytes.byte() % 6;   // 5: any other value, which runs the rooms
    session.start (firstAlgorithm, bytes.byte() % 4);

    int lastLength = 512;

    for (int step = 0; step < maxSteps && ! bytes.exhausted(); ++step)
    {
        switch (bytes.byte() % 4)
        {
            case 0:
                if (const int length = processArbitraryBlock (session, bytes); length > 0)
                    lastLength = length;
                break;

            case 1:
            {
                const int index = bytes.byte() % 9;
                session.automate (index, static_cast<float> (bytes.word()) / 65535.0f);
                break;
            }

            case 2:
            {
                const int algorithm = bytes.byte() % 6;
                session.select (algorithm, bytes.byte() % 4);
                break;
            }

            default:
                session.prepare (rateFor (bytes.byte() % 128));
                break;
        }
    }

    // The stretch of ordinary input, in blocks of the size the host last used.
    juce::Random random (1);
    const float bound = largestGain * std::max (1.0f, session.loudestHeard);

    for (int frame = 0; frame < stretchFrames; frame += lastLength)
    {
        const int length = std::min (lastLength, stretchFrames - frame);
        const float loudest = session.process (length, [&] (int, int) { return 0.5f * (2.0f * random.nextFloat() - 1.0f); });

        if (frame + length > stretchFrames - checkedFrames && loudest > bound)
            fail ("after a stretch of ordinary input the output is still far too loud");
    }

    return 0;
}
