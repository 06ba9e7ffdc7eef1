#pragma once

// The help of the pick list: what the list is for and its keys, on a cleared
// screen, until any key. The pick list draws itself again afterwards.
void pickhelp();
