// The entry function of the library vq_othertool: tool purchases, sundry fees and the finance
// reports. Each class and DataWindow object of the folder is registered here.

#include "sundry/library.h"

#include "runtime/dw/object_library.h"

void register_dw_objects_vq_othertool(rt::dw::ObjectLibrary& library);

void register_vq_othertool(rt::Library&) {
    register_dw_objects_vq_othertool(rt::dw::library_list().add_library("vq_othertool"));
}
