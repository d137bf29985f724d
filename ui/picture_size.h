// checkpicturesize - refuses a picture the machine cannot hold, before anything is allocated.
#pragma once

#include <cstdint>
#include <initializer_list>

// Throws std::runtime_error with a message for the user when a picture of
// width x height pixels cannot be made: a side below 1 pixel, more pixels than
// a 32-bit count holds, or the sum of `bytes` (what making it would allocate,
// part by part; a part may be UINT64_MAX for "beyond counting") beyond the
// memory available now (availablememory). Returns normally otherwise.
void checkpicturesize(std::int64_t width, std::int64_t height, std::initializer_list<std::uint64_t> bytes);
