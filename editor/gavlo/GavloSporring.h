#pragma once
// The query area of an extract: a long polygon is buffered and thinned
// before it goes to a server.
#include <cstddef>
#include <vector>

// Above 100 points: the polygon buffered by 20 units (30 segments a quarter
// circle), the outer ring of the first polygon thinned (tolerance 19.95).
// medBuffer gets the buffered count. False, and the points as they were,
// when there are 100 points or fewer or the buffer gives nothing.
bool Gavlo_BufferOgSil(std::vector<double>& ost, std::vector<double>& nord, size_t& medBuffer);
