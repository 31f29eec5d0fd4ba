// The entry function of the library vq_othertool: tool purchases, sundry fees and the finance
// reports. Each class and DataWindow object of the folder is registered here.

#include "sundry/library.h"

void register_vq_othertool(rt::Library&) {
}
