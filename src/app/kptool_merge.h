#pragma once

// kptool merge: BASE with the terrains of each OTHER appended, as the editor's merge does, without Qt.
// argv holds the argc words after "merge". Returns the exit code.
int kptoolMerge(int argc, char** argv);
