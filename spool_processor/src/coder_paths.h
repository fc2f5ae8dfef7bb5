// The coders' fast paths give byte-identical results to their plain forms. Setting
// QD5293_GENERIC_PATHS=1 in the environment runs the plain forms everywhere in the process,
// so any job can be checked against them; tests switch per case with SetCoderFastPaths.
#pragma once

bool CoderFastPaths();
void SetCoderFastPaths(bool enabled);
