/*
 * Turns the outcome of recover_saves into lines of text, and such lines into one notice for the
 * next screen.
 */
#include "shell/settle.h"

#include "platform/shown.h"
#include "save/recover.h"
#include "store/ifile.h"

namespace {

void add_lines(std::vector<std::string>& lines, const char* what, const std::vector<std::string>& saves) {
    for (const std::string& files : saves) {
        std::string line = what;
        for (char c : files) line += shown_char(c);
        lines.push_back(line);
    }
}

}  // namespace

std::vector<std::string> settle_pair(bool* unsettled) {
    recovery rec;
    recover_saves(sf.name, kf.name, rec);
    std::vector<std::string> lines;
    // Unsettled saves go first: when there is one, loadzn shows just the front line as the reason
    // it stops.
    add_lines(lines, "Cannot finish the interrupted save of ", rec.unsettled);
    add_lines(lines, "Finished a save that was interrupted: ", rec.finished);
    add_lines(lines, "Undid a save that was interrupted: ", rec.undone);
    add_lines(lines, "", rec.ignored);
    if (unsettled) *unsettled = !rec.unsettled.empty();
    return lines;
}

notice settled_notice(const std::vector<std::string>& lines) {
    std::string text;
    // Without lines the text stays empty, and notice_show draws nothing for it.
    for (const std::string& line : lines) text += (text.empty() ? "" : "; ") + line;
    return notice_text(text.c_str());
}
