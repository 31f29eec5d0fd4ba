// The entry function of the library vq_Zovuzoderor: customer care, after-sales follow-up and
// complaints. Each class and DataWindow object of those folders is registered here.

#include "customer/library.h"

#include "runtime/dw/object_library.h"

void register_dw_objects_vq_Zovuzoderor(rt::dw::ObjectLibrary& library);

void register_vq_Zovuzoderor(rt::Library&) {
    register_dw_objects_vq_Zovuzoderor(rt::dw::library_list().add_library("vq_Zovuzoderor"));
}
