#include "files/dofile.h"

#include "files/fileacts.h"
#include "platform/console.h"
#include "shell/header.h"
#include "shell/menu.h"

// FILE: an action, then a file type; 0 at the type goes back to the actions.
void dofile() {
    for (;;) {
        lowvideo();
        pheader(1);
        int action = mselect(&fmmenu);
        if (action == 0) return;
        lowvideo();
        pheader(1);
        int type = mselect(&ftmenu);
        if (type == 0) continue;
        switch (action) {
            case 1: fileopen(type); break;
            case 2: fileclose(type); break;
            case 3: filedelete(type); break;
            case 4: fileview(type); break;
            case 5: fileabandon(type); break;
        }
        return;
    }
}
