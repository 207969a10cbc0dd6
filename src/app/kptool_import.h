#pragma once

// kptool's import and merge commands; the arguments are those after the command's name.

int kptoolImport(int argc, char** argv);
int kptoolMerge(int argc, char** argv);
