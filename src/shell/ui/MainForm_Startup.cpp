// The start-up sequence of the program, run once before the window shows.
#include "shell/ui/MainForm.h"
