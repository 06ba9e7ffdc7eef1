#pragma once

// The slot commands of the main menu.
void doupdate();
void doreload();
void dolist();
void dosort();
void doclear();
