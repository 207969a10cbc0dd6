#pragma once

// kptool's commands that need Qt (import, replace, render, diff --png), which live in the module kptool loads
// for them; the arguments are those after the command's name.

#define KPTOOL_PICTURES_API extern "C" __attribute__((visibility("default")))

KPTOOL_PICTURES_API int kptoolImport(int argc, char** argv);
KPTOOL_PICTURES_API int kptoolReplace(int argc, char** argv);
KPTOOL_PICTURES_API int kptoolRender(int argc, char** argv);
// diff with --png: the pictures of the changed terrains beside the text.
KPTOOL_PICTURES_API int kptoolDiff(int argc, char** argv);
