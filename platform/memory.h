// availablememory - the physical memory the program can still take, for refusing work that would not fit.
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>

// Bytes of physical memory the program can use now without swapping: the
// kernel's MemAvailable estimate (or the free pages where that is unknown),
// lowered to what the memory limits of the process's control groups leave.
// Every size check of the program (windows, video rendering, zorvane-render)
// asks this before allocating.
std::uint64_t availablememory();

// The sum of the bytes of several allocations; UINT64_MAX when it does not fit
// in 64 bits (a part may itself be UINT64_MAX for "beyond counting").
std::uint64_t totalbytes(std::initializer_list<std::uint64_t> parts);

// Bytes rounded up to whole mebibytes, e.g. "12 MiB".
std::string mebibytes(std::uint64_t bytes);

// The room the memory limits leave for a process in control group `group`
// (the path of /proc/self/cgroup, "/a/b"), read from the groups' files under
// `mount` (cgroup v2: memory.max and memory.current; v1: memory.limit_in_bytes
// and memory.usage_in_bytes) from the group up to the root; the smallest room
// counts. Nothing when no group on the way has a limit.
std::optional<std::uint64_t> cgroupmemoryroom(const std::filesystem::path& mount, const std::string& group);
