// Runs a program with arguments and collects its exit status, standard output and standard error.
#pragma once

#include <string>
#include <vector>

struct TRunResult {
    int status = -1;  // the exit status, or -1 when the program did not exit normally
    std::string output;
    std::string errors;
};

// Runs path with args, stdin from /dev/null. A filesizelimit > 0 caps the size
// of every file the program writes (RLIMIT_FSIZE, with SIGXFSZ ignored so that
// a write beyond it fails with EFBIG instead of killing the program).
TRunResult runprogram(const std::string& path, const std::vector<std::string>& args, long filesizelimit = 0);
