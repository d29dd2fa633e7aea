#pragma once

// Exit codes of vestrel_process_probe, shared by the probe and the tests that start it.
enum ProbeExit {
    kProbeDone = 0,     // hold-*: released by the test; try-lock: the lock was free
    kProbeLockBusy = 1, // try-lock: another descriptor holds the lock
    kProbeFailed = 2,   // the file could not be opened or locked for another reason
    kProbeBadUsage = 3,
};

// The byte a hold-* probe writes once it holds what it was asked to hold.
inline constexpr char kProbeReady = '1';
