#include "run_program.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

// A temporary file that is removed again; the program writes into it.
class TTempFile {
public:
    TTempFile()
    {
        char name[] = "/tmp/zorvane-cli-test-XXXXXX";
        fd = mkstemp(name);
        if (fd < 0)
            throw std::runtime_error("cannot create a temporary file");
        path = name;
    }
    ~TTempFile()
    {
        close(fd);
        unlink(path.c_str());
    }
    std::string text() const
    {
        std::ifstream file(path, std::ios::binary);
        std::ostringstream content;
        content << file.rdbuf();
        return content.str();
    }
    int fd;
    std::string path;
};

} // namespace

TRunResult runprogram(const std::string& path, const std::vector<std::string>& args, long filesizelimit)
{
    TTempFile output, errors;
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    const pid_t child = fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    if (child == 0) {
        const int devnull = open("/dev/null", O_RDONLY);
        dup2(devnull, STDIN_FILENO);
        dup2(output.fd, STDOUT_FILENO);
        dup2(errors.fd, STDERR_FILENO);
        if (filesizelimit > 0) {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{static_cast<rlim_t>(filesizelimit), static_cast<rlim_t>(filesizelimit)};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        execv(path.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    TRunResult result;
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.output = output.text();
    result.errors = errors.text();
    return result;
}
