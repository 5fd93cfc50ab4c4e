/*
 * Turns the reverb names a user types into the indices of the editor's buttons and lists those
 * names for errors and help. Names are compared only after Plain keeps letters and digits in lower
 * case, so case, spaces and punctuation never matter. The lookups throw std::invalid_argument with
 * the whole list of names that would have matched.
 */
#include "ReverbNames.h"

#include <cctype>
#include <stdexcept>

namespace
{
// What a name reads as: lower case letters and digits only.
std::string Plain (const std::string& name)
{
    std::string plain;
    for (const unsigned char c : name)
        if (std::isalnum (c))
            plain += char (std::tolower (c));
    return plain;
}

bool Means (const std::string& name, const std::string& caption)
{
    const auto plain = Plain (name);
    // A caption matches whole or by its part before " - ": "fdn" and "FDN-Jot" both mean "FDN -
    // Jot", and "hall" means "Hall - ER". A caption without " - " gives npos to find, and substr
    // then keeps it all. A name that holds no letters or digits, such as "--", means nothing.
    return ! plain.empty() && (plain == Plain (caption) || plain == Plain (caption.substr (0, caption.find (" - "))));
}

int Find (const std::string& name, const std::vector<std::string>& captions)
{
    // The first caption that matches wins; -1 means none did.
    for (size_t i = 0; i < captions.size(); ++i)
        if (Means (name, captions[i]))
            return int (i);
    return -1;
}

std::string Joined (const std::vector<std::string>& captions)
{
    std::string text;
    for (const auto& caption : captions)
        text += (text.empty() ? "" : ", ") + caption;
    return text;
}
} // namespace

namespace ReverbNames
{
const std::vector<std::string>& Algorithms()
{
    static const std::vector<std::string> algorithms { "Schroeder", "Moorer", "FDN - Jot", "Dattorro", "Gardner" };
    return algorithms;
}

const std::vector<std::string>& VariantsOf (int algorithm)
{
    static const std::vector<std::string> variants[] = {
        { "Four", "Six", "Eight" },
        { "Hall - ER", "Church - ER", "Studio - ER" },
        { "Stautner", "Hadamard", "Householder" },
        { "No Damping", "Soft", "Hard" },
        { "Small", "Medium", "Large" },
    };
    // The algorithm must be 0 to 4, an index of Algorithms(); it is not checked here.
    return variants[algorithm];
}

int AlgorithmNamed (const std::string& name)
{
    const int algorithm = Find (name, Algorithms());
    if (algorithm < 0)
        throw std::invalid_argument ("\"" + name + "\" is no algorithm; the algorithms are: " + Joined (Algorithms()));
    return algorithm;
}

int VariantNamed (int algorithm, const std::string& name, bool algorithmChosen)
{
    const int variant = Find (name, VariantsOf (algorithm));
    if (variant < 0)
        throw std::invalid_argument ("\"" + name + "\" is no variant of " + Algorithms()[size_t (algorithm)]
                                     + (algorithmChosen ? "" : ", the algorithm a new instance runs (give --algorithm)")
                                     + "; its variants are: " + Joined (VariantsOf (algorithm)));
    return variant;
}

std::string Listing (const std::string& indent)
{
    std::string text;
    for (size_t algorithm = 0; algorithm < Algorithms().size(); ++algorithm)
        text += indent + Algorithms()[algorithm] + ": " + Joined (VariantsOf (int (algorithm))) + "\n";
    return text;
}
} // namespace ReverbNames
