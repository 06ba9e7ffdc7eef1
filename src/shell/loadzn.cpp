#include "shell/loadzn.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/regfile.h"
#include "shell/msgline.h"
#include "shell/pdone.h"
#include "shell/settle.h"
#include "store/ifile.h"
#include "store/workset.h"

namespace {

// "Cannot read file: NAME (REASON)", "Not a regular file: NAME" or
// "Damaged file: NAME (3599 bytes, 3600 expected)", then the closing pause.
void cannot_read(const ifile& f, int err, long long found) {
    char after[128] = "";
    const char* before = "Not a regular file: ";
    if (err == LOAD_DAMAGED) {
        before = "Damaged file: ";
        std::snprintf(after, sizeof after, " (%lld bytes, %zu expected)", found, records_size(f));
    } else if (err != REG_NOT_REGULAR) {
        before = "Cannot read file: ";
        std::snprintf(after, sizeof after, " (%s)", std::strerror(err));
    }
    msgname(MSG_ROW, before, f.name, after);
    pdone();
}

}  // namespace

int loadzn(int kboth) {
    // A save cut short that cannot be settled leaves the pair mixed: it is
    // not read, and so not written, until the save is settled.
    bool unsettled = false;
    std::vector<std::string> lines = settle_pair(&unsettled);
    if (unsettled) {
        msgline(MSG_ROW, "%s", lines.front().c_str());
        pdone();
        return -1;
    }
    const ifile* which = nullptr;
    int err = 0;
    long long found = 0;
    int result = load_working_set(kboth, &which, &err, &found);
    if (result < 0) cannot_read(*which, err, found);
    return result;
}
