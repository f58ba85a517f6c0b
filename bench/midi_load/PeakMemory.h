// SPDX-License-Identifier: MIT
// The memory a process takes at its peak, as the kernel counts it (resident
// pages), from a baseline on.
#pragma once

class TPeakMemory {
public:
    // Resets the kernel's peak to what the process holds now and keeps that as
    // the baseline.
    TPeakMemory();
    // The peak since the baseline, less the baseline, in bytes.
    long GrowthBytes() const;

private:
    long FBaseline = 0;
};
