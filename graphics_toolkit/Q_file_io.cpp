// Q_file_io.cpp -- the debug log: every operation takes its argument and does nothing.
#include "Q_file_io.h"

void Q_open_file(const char * /*name*/) {}
void Q_print_int(int /*value*/) {}
void Q_print_text(const char * /*text*/) {}
void Q_new_line(void) {}
void Q_close_file(void) {}
