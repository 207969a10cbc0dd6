#pragma once

// kptool export: one layer of a whole terrain as the 8-bit BMP the editor writes. argv holds the
// argc words after "export". Returns the exit code.
int kptoolExport(int argc, char** argv);
