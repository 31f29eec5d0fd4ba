// The entry function of the library vq_Zovuzoderor: customer care, after-sales follow-up and
// complaints. Each class and DataWindow object of those folders is registered here.

#include "customer/library.h"

void register_vq_Zovuzoderor(rt::Library&) {
}
