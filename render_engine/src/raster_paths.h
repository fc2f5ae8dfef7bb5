// Whether drawing calls may take the row-wise fast paths. A fast path gives the same bytes as
// the generic per-pixel routines it stands in for; QD5293_GENERIC=1 in the environment turns
// them all off (shared/generic_routines.h), so that everything can be run and compared both
// ways.
#pragma once

bool FastRasterPathsEnabled();

// Overrides the environment for the rest of the process (tests and benchmarks that compare
// the two paths in one run).
void SetFastRasterPaths(bool enabled);
