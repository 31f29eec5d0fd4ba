#pragma once
// A diagnostic listing of a DataWindow's objects in one message box.

namespace rt {
class DataWindowControl;
}

// Shows how many objects `dw_1` holds, how many are columns, texts and computed fields, and all
// their names (upper case); objects of an unrecognised type are counted and listed apart. A
// DataWindow without objects shows nothing.
void f_get_dw_object(rt::DataWindowControl& dw_1);
