// The entry function of the application library vqmain, the application shell. The executable
// adds it to the library list with the other libraries; each class and DataWindow object of the
// shell is registered here.

#include "shell/library.h"

void register_vqmain(rt::Library&) {
}
