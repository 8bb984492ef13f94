#pragma once
// Include edges between the folders of one layer (Classes/<folder>) and the cycles they make.
#include "layout/IncludeScan.h"

#include <set>
#include <string>
#include <vector>

namespace layout {

struct FolderEdge {
    std::string from, to;  // folder names under the base ("chain", "level")
    Include example;       // the first include that makes the edge
};

// One edge per ordered pair of different folders right under `base` ("Classes/") that an include
// of a file in the one names a file in the other.
std::vector<FolderEdge> folderEdges(const std::vector<Include>& includes, const std::string& base);

// A group of folders that all reach each other, and one shortest cycle through its first folder:
// the edges in order, the last returning to where the first leaves.
struct FolderCycle {
    std::set<std::string> group;
    std::vector<FolderEdge> edges;
};

// One cycle for every such group that `edges` make, in order of the groups' first folders.
std::vector<FolderCycle> folderCycles(const std::vector<FolderEdge>& edges);

// "chain -> level -> chain (folders reaching each other: chain, level)", then one include line
// per edge of the cycle.
std::string describe(const FolderCycle& cycle);

} // namespace layout
