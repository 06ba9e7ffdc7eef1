/*
 * Builds a menu and a help screen from the table of bulletin formats at start-up, then uses the
 * menu to ask how a bulletin is to be read. Item 0 means going back, so the formats are numbered
 * from 1, and askformat shifts by one in both directions.
 */
#include "shell/formatmenu.h"

#include <cstring>
#include <iterator>

#include "shell/help.h"
#include "shell/menu.h"

namespace {

// Each format's item after the unused entry 0; each format's help line, then the line for 0.
static_assert(FORMATS_MAX + 1 <= std::size(cmenu{}.name));
static_assert(FORMATS_MAX + 1 <= HELP_KEY_LINES);

cmenu format_menu() {
    cmenu m{};
    m.num_items = static_cast<int16_t>(NFORMATS);
    for (const char*& name : m.name) name = "";
    for (size_t i = 0; i < NFORMATS; i++) {
        m.name[i + 1] = FORMATS[i].label;
        const auto len = static_cast<int16_t>(std::strlen(FORMATS[i].label));
        if (len > m.max_len) m.max_len = len;
    }
    m.prompt = "Select File format or 0 to exit";
    // Only the address is taken, so it does no harm that help_format_menu is filled after dtmenu.
    m.help = &help_format_menu;
    m.help_hint = false;
    return m;
}

helpscreen format_help() {
    helpscreen h{};
    h.title = "bulletin format";
    h.about[0] = "How the bulletin is to be read. The highlight starts on the format that";
    h.about[1] = "the bulletin shows, so Enter usually takes the right one. A TEXT/AMSAT";
    h.about[2] = "entry's \"Checksum:\" line is never read as its catalogue number.";
    size_t n = 0;
    for (size_t i = 0; i < NFORMATS; i++) h.keys[n++] = {FORMATS[i].key, FORMATS[i].help};
    h.keys[n] = {"0", "back to the main menu; nothing is read"};
    h.common = help_menu_keys;
    return h;
}

}  // namespace

cmenu dtmenu = format_menu();
const helpscreen help_format_menu = format_help();

// A guess of FORMATS[2] puts the highlight on item 3, and an answer of 3 gives &FORMATS[2] back.
const bformat* askformat(FILE* chan) {
    const int shown = static_cast<int>(format_guess(chan) - FORMATS) + 1;
    const int item = mselectat(&dtmenu, shown);
    return item == 0 ? nullptr : &FORMATS[item - 1];
}
