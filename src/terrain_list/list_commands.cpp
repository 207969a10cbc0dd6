#include "terrain_list/list_commands.h"

#include <algorithm>

namespace kp {

namespace {

using Terrains = std::vector<Terrain>;

// The run's last index. An open can leave an extent reaching past the end of a shorter list; the run
// then stops at the last terrain.
std::int32_t runEnd(const Terrains& terrains, const TerrainSelection& s) {
    return std::min(s.current + s.extent, std::int32_t(terrains.size()) - 1);
}

ListCommandOutcome top(KpDocument& doc, TerrainSelection& s) {
    ListCommandOutcome out;
    if (s.current + s.extent == 0) {
        ++out.beeps;
    } else {
        auto first = doc.terrains.begin();
        std::rotate(first, first + s.current, first + runEnd(doc.terrains, s) + 1);
    }
    // Marked even when the run was already first.
    doc.modified = true;
    s.extent = 0;
    out.currentTerrainMoved = true;
    return out;
}

ListCommandOutcome up(KpDocument& doc, TerrainSelection& s, ListScroll scroll) {
    ListCommandOutcome out;
    if (s.current == 0) {
        ++out.beeps;
        return out;
    }
    auto first = doc.terrains.begin();
    std::rotate(first + s.current - 1, first + s.current, first + runEnd(doc.terrains, s) + 1);
    --s.current;
    if (s.current < scroll.value)
        out.scrollValue = s.current;
    return out;
}

ListCommandOutcome down(KpDocument& doc, TerrainSelection& s, ListScroll scroll) {
    ListCommandOutcome out;
    const std::int32_t last = s.current + s.extent;
    if (last >= doc.terrainCount() - 1) {
        ++out.beeps;
        return out;
    }
    auto first = doc.terrains.begin();
    std::rotate(first + s.current, first + last + 1, first + last + 2);
    ++s.current;
    if (scroll.value + scroll.pageStep < s.current)
        out.scrollValue = s.current - scroll.pageStep;
    return out;
}

ListCommandOutcome bottom(KpDocument& doc, TerrainSelection& s) {
    ListCommandOutcome out;
    // Each of the run's terrains in turn goes from the current place to the end.
    const std::int32_t moves = runEnd(doc.terrains, s) - s.current + 1;
    if (s.current < doc.terrainCount() - 1) {
        auto first = doc.terrains.begin() + s.current;
        const std::int32_t span = std::int32_t(doc.terrains.end() - first);
        std::rotate(first, first + moves % span, doc.terrains.end());
        // Marked even when the run already stood last.
        doc.modified = true;
    } else {
        out.beeps = moves;
    }
    s.extent = 0;
    out.currentTerrainMoved = true;
    return out;
}

ListCommandOutcome copy(KpDocument& doc, TerrainSelection& s) {
    ListCommandOutcome out;
    out.layout = true;
    if (doc.terrains.empty())
        return out;
    const std::int32_t end = runEnd(doc.terrains, s) + 1;
    // Copy the run first: inserting a range of the vector into itself is not allowed.
    const Terrains run(doc.terrains.begin() + s.current, doc.terrains.begin() + end);
    doc.terrains.insert(doc.terrains.begin() + end, run.begin(), run.end());
    return out;
}

ListCommandOutcome remove(KpDocument& doc, TerrainSelection& s, const std::function<bool()>& confirm) {
    ListCommandOutcome out;
    out.layout = true;
    out.currentTerrainMoved = true;
    // One question for the whole run; each place the run reaches past the end of the list beeps.
    const std::int32_t present = std::min(s.extent + 1, doc.terrainCount() - s.current);
    const bool yes = confirm();
    if (yes) {
        auto first = doc.terrains.begin() + s.current;
        doc.terrains.erase(first, first + present);
        out.beeps = s.extent + 1 - present;
    }
    s.extent = 0;
    return out;
}

} // namespace

ListCommandOutcome runListCommand(ListCommand command, KpDocument& doc, TerrainSelection& selection,
                                  ListScroll scroll, const std::function<bool()>& confirmDelete) {
    if (doc.terrains.empty()) {
        // Nothing to act on; Top, Bottom and Delete still clear the extent, Copy and Delete re-lay the list.
        ListCommandOutcome out;
        if (command == ListCommand::Top || command == ListCommand::Bottom || command == ListCommand::Delete)
            selection.extent = 0;
        out.layout = command == ListCommand::Copy || command == ListCommand::Delete;
        return out;
    }
    if (!selection.hasCurrent(doc)) {
        ListCommandOutcome out;
        out.beeps = 1;
        return out;
    }

    switch (command) {
    case ListCommand::Top:
        return top(doc, selection);
    case ListCommand::Up:
        return up(doc, selection, scroll);
    case ListCommand::Down:
        return down(doc, selection, scroll);
    case ListCommand::Bottom:
        return bottom(doc, selection);
    case ListCommand::Copy:
        return copy(doc, selection);
    case ListCommand::Delete:
        return remove(doc, selection, confirmDelete);
    }
    return {};
}

} // namespace kp
