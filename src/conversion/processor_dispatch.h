// SPDX-License-Identifier: GPL-3.0-or-later
// Which build of the core's vector code runs, chosen in one place: the fast
// stage (fast_stage.h) and the AVX2 line-break translations (line_breaks.h)
// run where the processor has their instructions (MORVANEX_FAST_TARGET,
// chunk_bytes.h), unless a test or the benchmark asks for the general loop and
// the plain translations alone, to compare the two.
#pragma once

enum class FastStageBuild { Best, None };
void UseFastStageBuild(FastStageBuild build) noexcept;

// Whether code built for MORVANEX_FAST_TARGET runs: the best build is chosen
// and the processor has every instruction of the target (asked once).
bool FastTargetRuns() noexcept;
