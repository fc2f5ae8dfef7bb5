// The coders' fast paths give byte-identical results to their plain forms. QD5293_GENERIC=1
// in the environment runs the plain forms everywhere in the process (shared/generic_routines.h);
// tests switch per case with SetCoderFastPaths.
#pragma once

bool CoderFastPaths();
void SetCoderFastPaths(bool enabled);
