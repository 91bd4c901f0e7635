// svpeak: runs a program in a process of its own and writes its peak memory
// and wall time. Linux charges a program, when it starts (exec), the peak of
// the memory its process had before: a program spawned straight from the
// benchmark would be charged the benchmark's own size (posix_spawn shares the
// parent's memory until exec; fork copies it). Started from this small
// program instead, the peak (ru_maxrss) is the program's own.
//
//   svpeak OUT PROGRAM [ARGS...]
//
// OUT gets "<peak KiB> <wall seconds>"; the exit status is the program's (127
// when it could not be started, 126 when OUT could not be written).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: svpeak OUT PROGRAM [ARGS...]\n");
        return 2;
    }
    timespec t0{}, t1{};
    clock_gettime(CLOCK_MONOTONIC, &t0);
    const pid_t pid = fork();
    if (pid == 0) {
        execv(argv[2], argv + 2);
        _exit(127);
    }
    int status = 0;
    struct rusage ru {};
    if (pid < 0 || wait4(pid, &status, 0, &ru) != pid) return 127;
    clock_gettime(CLOCK_MONOTONIC, &t1);
    const double seconds = double(t1.tv_sec - t0.tv_sec) + 1e-9 * double(t1.tv_nsec - t0.tv_nsec);
    std::FILE* out = std::fopen(argv[1], "w");
    if (!out) return 126;
    std::fprintf(out, "%ld %.6f\n", long(ru.ru_maxrss), seconds);
    if (std::fclose(out) != 0) return 126;
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
