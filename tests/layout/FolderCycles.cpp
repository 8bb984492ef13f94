/*
 * Turns a list of file-to-file includes into a directed graph of folders and finds the folders
 * that can get back to themselves. Each ordered folder pair is cut down to one edge with an
 * example include; folders that reach each other then form a group, and a breadth-first search
 * picks one shortest cycle through the group's first folder. Sorted maps and sets hold the graph,
 * so the same includes give the same report.
 */
#include "layout/FolderCycles.h"

#include <deque>
#include <map>
#include <set>

namespace layout {

std::vector<FolderEdge> folderEdges(const std::vector<Include>& includes, const std::string& base)
{
    // With base "Classes/", "Classes/chain/Ball.h" gives "chain". "Classes/Main.h" has no further
    // slash and "engine/E.h" another prefix, so both give "" and make no edge.
    auto folderOf = [&](const std::string& path) -> std::string {
        if (path.compare(0, base.size(), base) != 0) return "";
        const std::string rest = path.substr(base.size());
        const auto slash = rest.find('/');
        return slash == std::string::npos ? "" : rest.substr(0, slash);
    };
    std::map<std::pair<std::string, std::string>, Include> first;
    for (const Include& inc : includes) {
        const std::string from = folderOf(inc.file), to = folderOf(inc.target);
        // emplace leaves an existing entry alone, so the earliest include in the input stays the
        // pair's example.
        if (!from.empty() && !to.empty() && from != to) first.emplace(std::make_pair(from, to), inc);
    }
    std::vector<FolderEdge> edges;
    for (const auto& [pair, inc] : first) edges.push_back({pair.first, pair.second, inc});
    return edges;
}

std::vector<FolderCycle> folderCycles(const std::vector<FolderEdge>& edges)
{
    // Points into `edges`, which must stay unchanged while the search runs.
    std::map<std::string, std::vector<const FolderEdge*>> out;
    std::set<std::string> folders;
    for (const FolderEdge& e : edges) {
        out[e.from].push_back(&e);
        folders.insert(e.from);
        folders.insert(e.to);
    }
    auto reachable = [&](const std::string& start) {
        // `start` is not put in at the outset: it turns up here only if some edge leads back to
        // it, which is how a folder on a cycle is told below.
        std::set<std::string> seen;
        std::deque<std::string> todo{start};
        while (!todo.empty()) {
            const std::string f = todo.front();
            todo.pop_front();
            for (const FolderEdge* e : out[f])
                if (seen.insert(e->to).second) todo.push_back(e->to);
        }
        return seen;
    };
    std::map<std::string, std::set<std::string>> reach;
    for (const std::string& f : folders) reach[f] = reachable(f);

    std::vector<FolderCycle> cycles;
    std::set<std::string> grouped;
    for (const std::string& start : folders) {
        if (grouped.count(start) || !reach[start].count(start)) continue;
        std::set<std::string> group;
        // Being reached from `start` is not enough; a folder belongs to the group only if it also
        // leads back.
        for (const std::string& f : reach[start])
            if (reach[f].count(start)) group.insert(f);
        grouped.insert(group.begin(), group.end());

        // Shortest way round from `start` inside its group, by breadth-first search.
        std::map<std::string, const FolderEdge*> via;
        std::deque<std::string> todo{start};
        while (!todo.empty() && !via.count(start)) {
            const std::string f = todo.front();
            todo.pop_front();
            for (const FolderEdge* e : out[f]) {
                if (!group.count(e->to) || via.count(e->to)) continue;
                via[e->to] = e;
                todo.push_back(e->to);
            }
        }
        std::vector<FolderEdge> cycle;
        std::string f = start;
        // `via` holds the edge by which each folder was first reached, so the walk goes backwards
        // from `start` and puts each edge in front. For a -> b -> c -> a it inserts c -> a, then b
        // -> c, then a -> b.
        do {
            cycle.insert(cycle.begin(), *via[f]);
            f = via[f]->from;
        } while (f != start);
        cycles.push_back({group, cycle});
    }
    return cycles;
}

std::string describe(const FolderCycle& cycle)
{
    if (cycle.edges.empty()) return "";
    std::string text = cycle.edges.front().from;
    for (const FolderEdge& e : cycle.edges) text += " -> " + e.to;
    std::string group;
    for (const std::string& f : cycle.group) group += (group.empty() ? "" : ", ") + f;
    text += " (folders reaching each other: " + group + ")";
    for (const FolderEdge& e : cycle.edges) text += "\n  " + where(e.example);
    return text;
}

} // namespace layout
