#pragma once
#include <string>
#include <vector>

#include "shell/notice.h"

// What killed saves left of the pair named by sf and kf, settled before the
// pair is read (recover_saves): a line for each save that was finished or
// undone, such as "Finished a save that was interrupted: stnmfile, kepfile"
// or "Undid a save that was interrupted: stnmfile, kepfile", a line for each
// that could not be settled, "Cannot finish the interrupted save of
// stnmfile, kepfile: REASON" (*unsettled is then true: the pair must be
// neither read nor written), and one for each record not acted on; control
// bytes of the names as '?'. No line when there was nothing to settle.
std::vector<std::string> settle_pair(bool* unsettled = nullptr);

// The lines as the message of the next screen, joined by "; "; an empty
// message without lines.
notice settled_notice(const std::vector<std::string>& lines);
