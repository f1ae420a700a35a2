#pragma once
// Work of the index that parts into pieces independent of each other, run
// side by side on the cores this process may use.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// The cores this process may run on (at least 1): those it is bound to,
// not every core of the machine.
int32_t LI_AntKjerner();

// Runs the tasks on this thread and on up to maks - 1 more (no more than
// there are cores), each task once; true when every task gave true. A task
// that fails or throws keeps the rest from starting; the first exception
// comes out here once all that started have ended.
bool LI_KjorSammen(const std::vector<std::function<bool()>>& oppgaver, int32_t maks);

// Reads up to n bytes at pos of the open file fd, without moving a file
// position, so that threads can read one file side by side; the number
// read (short only at the end of the file or on a fault).
size_t LI_LesPaaPlass(int fd, uint64_t pos, void* mal, size_t n);

// Writes the n bytes at pos of the open file fd in the same way; false when
// not all of them could be written.
bool LI_SkrivPaaPlass(int fd, uint64_t pos, const void* data, size_t n);
