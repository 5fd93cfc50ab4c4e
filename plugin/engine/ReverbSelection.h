#pragma once

// The reverb algorithms and their variants, as stored in the processor's
// algorithmIndex and variantIndex (the variants that the code switches on by
// name; the others index tables).
enum class ReverbAlgorithm : int
{
    schroeder = 0,
    moorer    = 1,
    fdn       = 2,
    dattorro  = 3,
    gardner   = 4
};

enum class FdnVariant : int { stautnerMatrix = 0, hadamardMatrix = 1, householderMatrix = 2 };
enum class GardnerVariant : int { smallRoom = 0, mediumRoom = 1, largeRoom = 2 };

// Any index outside 0 to 3 (4, negative, large) selects the Gardner rooms.
inline ReverbAlgorithm reverbAlgorithmFor (int index) noexcept
{
    return static_cast<unsigned> (index) <= 3u ? static_cast<ReverbAlgorithm> (index)
                                               : ReverbAlgorithm::gardner;
}

// 0 and 1 select the first two variants; any other value the third.
inline int reverbVariantIndexFor (int index) noexcept
{
    return index == 0 || index == 1 ? index : 2;
}

template <typename Variant>
Variant reverbVariantFor (int index) noexcept
{
    return static_cast<Variant> (reverbVariantIndexFor (index));
}
