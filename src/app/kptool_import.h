#pragma once

// kptool's import and merge commands, which live in the module kptool loads for them; the arguments are
// those after the command's name.

#define KPTOOL_PICTURES_API extern "C" __attribute__((visibility("default")))

KPTOOL_PICTURES_API int kptoolImport(int argc, char** argv);
KPTOOL_PICTURES_API int kptoolMerge(int argc, char** argv);
