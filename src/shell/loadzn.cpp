#include "shell/loadzn.h"

#include <cstdio>
#include <cstring>

#include "platform/regfile.h"
#include "shell/msgline.h"
#include "shell/pdone.h"
#include "store/ifile.h"
#include "store/workset.h"

namespace {

// "Cannot read file: NAME (REASON)" or "Not a regular file: NAME", then the closing pause.
void cannot_read(const ifile& f, int err) {
    char after[128] = "";
    const char* before = "Not a regular file: ";
    if (err != REG_NOT_REGULAR) {
        before = "Cannot read file: ";
        std::snprintf(after, sizeof after, " (%s)", std::strerror(err));
    }
    msgname(MSG_ROW, before, f.name, after);
    pdone();
}

}  // namespace

int loadzn(int kboth) {
    const ifile* which = nullptr;
    int err = 0;
    int result = load_working_set(kboth, &which, &err);
    if (result < 0) cannot_read(*which, err);
    return result;
}
