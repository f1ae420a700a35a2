#pragma once
// The flushes to the disk (fsync, fdatasync, syncfs, sync, sync_file_range,
// msync) the process has asked of the C library so far, counted where the
// library is called (SynkTeller.cpp, linked into a test program that
// exports its symbols).
long SynkAntall();
