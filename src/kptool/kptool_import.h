#pragma once

// kptool's commands that need Qt (import, replace, render, diff --png), which live in the module kptool
// loads for them; they get the command line kptool has already checked against the command's row. The
// module is built with the same parser, so the Args it is handed are its own type.

#include "kptool/kptool_args.h"

#define KPTOOL_PICTURES_API extern "C" __attribute__((visibility("default")))

KPTOOL_PICTURES_API int kptoolImport(const kptool::Args& args);
KPTOOL_PICTURES_API int kptoolReplace(const kptool::Args& args);
KPTOOL_PICTURES_API int kptoolRender(const kptool::Args& args);
// diff with --png: the pictures of the changed terrains beside the text.
KPTOOL_PICTURES_API int kptoolDiff(const kptool::Args& args);
