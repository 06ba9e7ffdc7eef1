#pragma once
#include "commands/session.h"

// The actions of the FILE menu (fmmenu).
enum : int { FM_OPEN = 1, FM_CLOSE = 2, FM_DELETE = 3, FM_VIEW = 4, FM_ABANDON = 5 };

// The file types of the FILE menu (ftmenu): the bulletin (df), the tracking
// program's pair (sf, then kf), the list file (lf).
enum : int { FT_BULLETIN = 1, FT_ZENORA = 2, FT_LIST = 3 };

// The FILE command of the main menu: an action, then a file type; 0 at the
// type goes back to the actions. Every action ends the command. Returns the
// message for the main menu's next screen: what the action did, or why it
// did nothing; an empty one when no action was chosen.
notice dofile(session& s);
