#pragma once

#include <string>
#include <vector>

// The reverbs by the names the editor's buttons show: five algorithm
// buttons, left to right, and three variant buttons whose captions follow
// the algorithm. A new instance runs the first variant of the first
// algorithm.
namespace ReverbNames
{
const std::vector<std::string>& Algorithms();
const std::vector<std::string>& VariantsOf (int algorithm);

// The button a name means: its caption or the part before " - " (such as
// "FDN" for "FDN - Jot"), ignoring case, spaces and dashes. Throws
// std::invalid_argument listing the names there are.
int AlgorithmNamed (const std::string& name);
int VariantNamed (int algorithm, const std::string& name, bool algorithmChosen);

// Every algorithm with its variants, one per line, each line starting with
// `indent`.
std::string Listing (const std::string& indent);
} // namespace ReverbNames
