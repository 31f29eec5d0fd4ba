// The entry function of the library statdw, the grid services and the analysis windows. Each
// class and DataWindow object of the two folders is registered here.

#include "grid/library.h"

void register_statdw(rt::Library&) {
}
