// kptool: the editor's file core on the command line.

#include "document/large_buffer.h"
#include "kptool/kptool_commands.h"
#include "program/info_options.h"
#include "program/kp_version.h"

#include <algorithm>
#include <cstring>
#include <iostream>
#include <string>

namespace kptool {
namespace {

using Count = Positional::Count;

// Finds the command named by the first word and hands the remaining words to runCommand together
// with that command's row. The same table of rows feeds the dispatch, the argument check and the
// help text, so a new command needs a row here and a handler to be reachable, checked and listed.
// Help and version requests are answered before any command is looked up.
constexpr Option kOut{"-o", Value::Text, nullptr, true};
constexpr Positional kFile{"FILE"};
// The parser checks only that this is an integer, so -1 or a number past the last terrain reaches
// the handler, which has to refuse it.
constexpr Positional kTerrain{"TERRAIN", Value::Number};

// Entries a row leaves out are filled from the defaults, and their null name ends the list. The
// row of resize uses all four positionals and so has no such end mark: code that walks a list must
// stop at the array's size as well. A longer list than kMaxOptions or kMaxPositionals allows does
// not compile until the constant is raised.
const Command kCommands[] = {
    {"info",
     "info [--json] FILE",
     "print the layout, terrain type, tile count (after unused tiles are\n"
     "dropped) and the size of every terrain of a KP file; with --json\n"
     "as one JSON object that also gives each tile's ground and top\n"
     "uses, the unused tiles and the lowest tile each repeat equals",
     {{"--json"}},
     {kFile},
     info},
    {"convert",
     "convert IN OUT",
     "read IN (either layout) and write it to OUT in the Brix 2.0 layout,\n"
     "exactly as opening IN in the editor and saving it would",
     {},
     {{"IN"}, {"OUT"}},
     convert},
    // Either IN OUT, or FILE with -o OUT: the handler holds that rule.
    {"dedupe",
     "dedupe IN OUT\n       dedupe [--near N] -o OUT FILE",
     "read IN, share equal tiles (every cell names the lowest-numbered\n"
     "tile equal to its own), drop the tiles left unused, write OUT in the\n"
     "Brix 2.0 layout and print how many tiles were removed; with\n"
     "--near N (0 to 1024) each tile within N pixels of a lower kept\n"
     "tile is replaced by the lowest such tile, in tile order",
     {{"-o", Value::Text}, {"--near", Value::Number}},
     {{"IN"}, {"OUT", Value::Text, nullptr, Count::Optional}},
     dedupe},
    {"replace-tile",
     "replace-tile -o OUT FILE A B",
     "make every ground and top cell of every terrain that names\n"
     "tile A name tile B, drop the tiles left unused and write OUT;\n"
     "tiles are numbered as info --json lists them",
     {kOut},
     {kFile, {"A", Value::Number}, {"B", Value::Number}},
     replaceTile},
    {"similar",
     "similar [--max N] FILE",
     "print each pair of tiles whose pictures differ in at most N\n"
     "pixels (0 to 1024, default 16) as a line \"A B D\": A < B, D the\n"
     "pixels that differ; ordered by D, then A, then B",
     {{"--max", Value::Number}},
     {kFile},
     similar},
    {"export",
     "export -o OUT.bmp|OUT.png [--layer ground|top] FILE TERRAIN",
     "write one layer (ground unless told) of terrain TERRAIN (counted\n"
     "from 0) as the 8-bit BMP the editor saves with every cell selected;\n"
     "an 8-bit indexed PNG of the same indices when OUT ends in .png",
     {kOut, {"--layer", Value::Choice, "ground|top"}},
     {kFile, kTerrain},
     exportLayer},
    {"import",
     "import -o OUT [--into BASE] [--palette std|highland|urban|desert|picture]\n"
     "              [--dither nearest|ordered] PICTURE...",
     "build one terrain from each picture, in order, as the editor's import\n"
     "does; into a new file with the chosen palette (default std; picture\n"
     "takes the first picture's own), or into BASE with BASE's palette",
     {kOut,
      {"--into", Value::Text},
      {"--palette", Value::Choice, "std|highland|urban|desert|picture"},
      {"--dither", Value::Choice, "nearest|ordered"}},
     {{"PICTURE", Value::Text, nullptr, Count::OneOrMore}},
     import},
    {"merge",
     "merge -o OUT BASE OTHER...",
     "write BASE with the terrains of each OTHER appended, equal tiles\n"
     "shared, as the editor's merge does",
     {kOut},
     {{"BASE"}, {"OTHER", Value::Text, nullptr, Count::OneOrMore}},
     merge},
    {"diff",
     "diff [--json] [--png DIR] OLD NEW",
     "compare two tilesets as a user sees them: palette, terrain type,\n"
     "terrains (matched by content) and, per terrain, the cells whose\n"
     "ground, top or attribute differ; exit 0 the same, 1 different,\n"
     "2 trouble. --json prints one object; --png writes each changed\n"
     "terrain old and new side by side as DIR/terrain-N.png",
     {{"--json"}, {"--png", Value::Text}},
     {{"OLD"}, {"NEW"}},
     diff},
    {"dump",
     "dump FILE",
     "print the whole tileset as text, one line per palette entry, tile\n"
     "row and cell (see kptool(1)); build turns it back into the file",
     {},
     {kFile},
     dump},
    {"build",
     "build -o OUT TEXT",
     "write the KP file the text of dump stands for, byte for byte;\n"
     "TEXT - reads standard input; a mistake names its line",
     {kOut},
     {{"TEXT"}},
     build},
    {"merge3",
     "merge3 -o OUT BASE OURS THEIRS",
     "merge two edits of BASE per palette entry, terrain, cell and\n"
     "layer, as git's merge driver; exit 0 clean, 1 with conflicts (one\n"
     "line each on standard output; OUT keeps OURS there), 2 trouble",
     {kOut},
     {{"BASE"}, {"OURS"}, {"THEIRS"}},
     merge3},
    {"palette",
     "palette -o OUT.gpl|OUT.pal|OUT.act FILE\n"
     "       palette --set PALETTE [--remap] -o OUT FILE",
     "write the palette of FILE as a GIMP (.gpl), JASC (.pal) or Adobe\n"
     "(.act) palette file; with --set write FILE as OUT with the\n"
     "colours of PALETTE (any of those, or 768 bytes of raw colours):\n"
     "the tiles keep their indices, or with --remap their colours, as\n"
     "Dither finds them in the new palette",
     {kOut, {"--set", Value::Text}, {"--remap"}},
     {kFile},
     palette},
    {"transform",
     "transform -o OUT FILE TERRAIN flip-h|flip-v|rotate-cw|rotate-ccw|rotate-180",
     "flip or turn the whole of terrain TERRAIN (counted from 0) as the\n"
     "editor's block mode does: every tile's picture turns too, naming\n"
     "the lowest equal tile or a new one; unused tiles are dropped",
     {kOut},
     {kFile, kTerrain, {"the transform", Value::Choice, "flip-h|flip-v|rotate-cw|rotate-ccw|rotate-180"}},
     transform},
    {"resize",
     "resize -o OUT [--anchor nw|n|ne|w|c|e|sw|s|se] FILE TERRAIN WIDTH HEIGHT",
     "give terrain TERRAIN a new size (1 to 255 each way) as the editor's\n"
     "\"Terrain size...\" does: the cells keep their place relative to the\n"
     "anchor (nw unless told), new cells are empty, unused tiles dropped",
     {kOut, {"--anchor", Value::Choice, "nw|n|ne|w|c|e|sw|s|se"}},
     {kFile, kTerrain, {"WIDTH", Value::Number}, {"HEIGHT", Value::Number}},
     resize},
    {"replace",
     "replace -o OUT [--layer ground|top] [--at COL,ROW] FILE TERRAIN PICTURE",
     "replace one layer (ground unless told) of the cells of terrain\n"
     "TERRAIN under PICTURE, placed with its top-left corner at cell\n"
     "COL,ROW (0,0 unless told), as the editor's replace from a picture\n"
     "does",
     {kOut, {"--layer", Value::Choice, "ground|top"}, {"--at", Value::NumberPair}},
     {kFile, kTerrain, {"PICTURE"}},
     replace},
    // TERRAIN is there without --all and not with it; the handler holds that rule.
    {"render",
     "render -o OUT.png [--scale N] [--layers LIST] FILE TERRAIN\n"
     "       render -o DIR --all [--scale N] [--layers LIST] FILE",
     "write terrain TERRAIN, or each terrain as DIR/terrain-000.png ...,\n"
     "as a PNG of what the canvas shows at zoom N (1, 2, 4, 8 or 16)\n"
     "with the layers of LIST on (ground, top, attributes, grid;\n"
     "default ground,top)",
     {kOut,
      {"--all"},
      {"--scale", Value::Choice, "1|2|4|8|16"},
      {"--layers", Value::Choices, "ground|top|attributes|grid"}},
     {kFile, {"TERRAIN", Value::Number, nullptr, Count::Optional}},
     render},
};

} // namespace

// Builds the text in two passes over the table, first the usage lines and then the help texts,
// both in table order. Nothing is printed here, so main can send the same text to standard output
// when it was asked for and to stderr when the command line was wrong.
std::string usageText() {
    std::string text;
    bool first = true;
    for (const Command& c : kCommands) {
        text += first ? "usage: kptool " : "       kptool ";
        // Continuation lines in the table already begin with seven blanks, and seven more are
        // added here. The second line of dedupe therefore starts at column 14, right under the
        // first, which follows the 14 characters of "usage: kptool ".
        text += indented(c.usage, 7) + '\n';
        first = false;
    }
    text += "       kptool --help | --version\n\n";
    // The help texts start in one column, a blank after the longest name.
    std::size_t column = 11;
    // The 3 stands for the two blanks before a name and at least one after it. The longest name,
    // replace-tile, has 12 characters, so the help texts start at column 15.
    for (const Command& c : kCommands)
        column = std::max(column, std::strlen(c.name) + 3);
    for (const Command& c : kCommands) {
        std::string name = std::string("  ") + c.name;
        // This only ever pads, never cuts a name, because the column was made wide enough for the
        // longest one above.
        name.resize(column, ' ');
        text += name + indented(c.help, column) + '\n';
    }
    return text;
}

std::span<const Command> commands() {
    // The span points into a constant table that lives as long as the program, so callers may keep
    // it or references to its rows.
    return kCommands;
}

} // namespace kptool

// Returns 0 after help or version, 2 when no command matches, and otherwise whatever runCommand
// returns, which for diff and merge3 has meanings of its own.
int main(int argc, char** argv) {
    // A run reads, merges and writes files of tens of megabytes once and ends.
    kp::useHugePageHeap(std::size_t(64) << 20);
    // Decided before the lookup below, so a request for help or version needs no command and runs
    // none.
    switch (kp::infoOption(argc, argv)) {
    case kp::InfoOption::Help:
        std::cout << kptool::usageText();
        return 0;
    case kp::InfoOption::Version:
        std::cout << "kptool " << KP_VERSION << '\n';
        return 0;
    case kp::InfoOption::None:
        break;
    }
    // The count is tested first, since argv[1] is no word when kptool is run bare. Names are
    // compared whole, so merge does not catch merge3 and the order of the rows does not matter.
    // The handler's words start after the command: "kptool convert a.kp b.kp" has an argc of 4,
    // and runCommand gets 2 with a pointer to a.kp.
    if (argc >= 2)
        for (const kptool::Command& c : kptool::commands())
            if (std::strcmp(argv[1], c.name) == 0)
                return kptool::runCommand(c, argc - 2, argv + 2);
    // Reached with no word at all or with an unknown command. No row applies, so the usage of
    // every command is printed, to stderr to keep it out of piped output.
    std::cerr << kptool::usageText();
    return 2;
}
