#pragma once

// The nine knobs' values (the parameters' plain values, in their units), read
// once per block by the processor and handed to the chain and the reverbs: a
// host's or the editor's change lands at the next block.
struct KnobValues
{
    float gain = 1.0f;
    float diffusion = 1.0f;
    float modulation = 4.0f;   // LFO depth in samples
    float preDelay = 0.0f;     // milliseconds
    float time = 1.0f;
    float hpf = 200.0f;        // hertz
    float lpf = 6000.0f;       // hertz
    float bitDepth = 24.0f;
    float wet = 100.0f;        // percent
};
