/* Loaded into the real program (LD_PRELOAD) by a test that starts it under a desk's locale. Once the
   program has laid out its home (its application object made), it writes to VANTREL_PROBE_OUT how the
   C library writes and reads a figure inside the running program, and the locale of its parts. */
#define _GNU_SOURCE
#include <errno.h>
#include <locale.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static void part(FILE* f, const char* name, int category) {
    const char* now = setlocale(category, NULL);
    fprintf(f, "%s=%s\n", name, now ? now : "?");
}

static void* probe(void* unused) {
    (void)unused;
    const char* out = getenv("VANTREL_PROBE_OUT");
    const char* ready = getenv("VANTREL_PROBE_READY");
    for (int i = 0; i < 1200 && access(ready, F_OK) != 0; ++i) usleep(25000);
    char written[64], back[64], partial[4096];
    snprintf(written, sizeof written, "%.2f", 1000.5);
    snprintf(back, sizeof back, "%.2f", strtod("1000.50", NULL));
    snprintf(partial, sizeof partial, "%s.part", out);
    FILE* f = fopen(partial, "w");
    if (!f) return NULL;
    part(f, "numeric", LC_NUMERIC);
    part(f, "ctype", LC_CTYPE);
    part(f, "collate", LC_COLLATE);
    fprintf(f, "written=%s\nread=%s\n", written, back);
    fclose(f);
    rename(partial, out);
    return NULL;
}

__attribute__((constructor)) static void startProbe(void) {
    if (!getenv("VANTREL_PROBE_OUT") || !getenv("VANTREL_PROBE_READY")) return;
    if (strcmp(program_invocation_short_name, "vantrel") != 0) return;
    pthread_t t;
    if (pthread_create(&t, NULL, probe, NULL) == 0) pthread_detach(t);
}
