// A timer preloaded into any build of the game (old commits too, which have no --frame-stats):
// it notes the time of every buffer swap and, at exit, prints the median and p90 interval after
// the first 30 frames, so two builds are measured by the same instrument.
//
//   gcc -O2 -shared -fPIC -o /tmp/swap-timer.so scripts/swap-timer.c -ldl
//   LD_PRELOAD=/tmp/swap-timer.so LP_NUM_THREADS=0 taskset -c 11 xvfb-run -a -s "-screen 0 1280x720x24"
//       build/strikepoint --level 5 --autopilot --dt 0.016666 --frames 180 --data-dir "$(mktemp -d)"
// (one command line)
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

enum { kMaxSwaps = 20000, kSkipped = 30 };
static double stamps[kMaxSwaps];
static double gaps[kMaxSwaps];
static int swaps;

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static int by_value(const void* a, const void* b) {
    double x = *(const double*)a, y = *(const double*)b;
    return (x > y) - (x < y);
}

__attribute__((destructor)) static void report(void) {
    int n = 0;
    for (int i = kSkipped + 1; i < swaps; ++i) gaps[n++] = stamps[i] - stamps[i - 1];
    if (n < 10) return;
    qsort(gaps, n, sizeof gaps[0], by_value);
    fprintf(stderr, "swap timer: %d frames after frame %d, median %.2f ms, p90 %.2f ms\n", n, kSkipped, gaps[n / 2],
            gaps[n * 9 / 10]);
}

void SDL_GL_SwapWindow(void* window) {
    static void (*real)(void*);
    if (!real) real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    if (swaps < kMaxSwaps) stamps[swaps++] = now_ms();
    real(window);
}
