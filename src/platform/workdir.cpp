/*
 * Asks getcwd for the directory; zero size returns before out is touched.
 */
#include "platform/workdir.h"

#include <unistd.h>

#include <cerrno>

int workdir(char* out, size_t size) {
    if (size == 0) return ERANGE;
    if (getcwd(out, size)) return 0;
    out[0] = '\0';
    return errno;
}
