#pragma once

// Whether a write to `name` by root would go through a symbolic link that
// another user owns to a file that user does not own: the link `kepfile ->
// /etc/...` planted in a user's directory. Every link of the name's chain is
// looked at: its target must belong to the link's owner, or, where the
// target does not exist yet, the directory it would be made in. Only a run
// as root refuses such links (for anyone else the kernel's rights already
// stop a write to another user's file); false for every other run.
bool foreign_link(const char* name);
