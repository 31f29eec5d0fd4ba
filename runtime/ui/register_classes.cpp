// Registration of the toolkit's classes with the library list: the kinds (graphicobject,
// windowobject, dragobject, drawobject), windows, menus, every control kind with the runtime
// events it has, and the environment structure.

#include "runtime/object/class_registry.h"
#include "runtime/ui/check_box.h"
#include "runtime/ui/command_button.h"
#include "runtime/ui/date_picker.h"
#include "runtime/ui/drop_down_list_box.h"
#include "runtime/ui/edit_mask.h"
#include "runtime/ui/environment.h"
#include "runtime/ui/group_box.h"
#include "runtime/ui/line.h"
#include "runtime/ui/menu.h"
#include "runtime/ui/multi_line_edit.h"
#include "runtime/ui/picture.h"
#include "runtime/ui/picture_button.h"
#include "runtime/ui/radio_button.h"
#include "runtime/ui/single_line_edit.h"
#include "runtime/ui/static_text.h"
#include "runtime/ui/tab.h"
#include "runtime/ui/ui_state.h"
#include "runtime/ui/user_object.h"
#include "runtime/ui/window.h"

namespace rt {

namespace {

// Registers the toolkit's classes with a library, giving each a name, the name of its base and its
// events bound to member functions. register_ui_classes does the work from the general kinds down
// to the controls, so a base registered here comes before the classes that name it. Two helpers
// hold what controls share: focus_events adds the focus pair to a class, and edit_kind registers
// an edit with modified and that pair. Calls chain because event can be applied to the result of
// add_class or of another event.
template <class T> void focus_events(ClassInfo& info) {
    info.event("getfocus", &T::getfocus).event("losefocus", &T::losefocus);
}

// Returns the class entry so that the caller can add events of its own, as the drop-down list box
// does with selectionchanged.
template <class T> ClassInfo& edit_kind(Library& library, std::string_view name) {
    ClassInfo& info = library.add_class<T>(name, "dragobject").event("modified", &EditControl::modified);
    // Control is named explicitly, so the pair is bound to Control's members whatever T is.
    focus_events<Control>(info);
    return info;
}

} // namespace

void register_ui_classes(Library& library) {
    // This form takes the C++ type as a typeid instead of a template argument.
    library.add_class("graphicobject", "powerobject", nullptr, typeid(GraphicObject));
    library.add_class<Window>("window", "graphicobject")
        .event("open", &Window::open)
        .event("closequery", &Window::closequery)
        .event("close", &Window::close)
        .event("resize", &Window::resize)
        .event("activate", &Window::activate)
        .event("deactivate", &Window::deactivate)
        .event("key", &Window::key);
    // Window and menu sit directly under graphicobject, beside windowobject rather than below it.
    library.add_class<Menu>("menu", "graphicobject")
        .event("clicked", &Menu::clicked)
        .event("selected", &Menu::selected);

    // The name differs from the C++ type: scripts' windowobject stands for Control. The
    // constructor and destructor events are registered at this level, not repeated for each
    // control.
    library.add_class("windowobject", "graphicobject", nullptr, typeid(Control))
        .event("constructor", &Control::constructor)
        .event("destructor", &Control::destructor);
    // dragobject and drawobject are given neither a template argument nor a typeid; they serve as
    // base names for the controls below.
    library.add_class("dragobject", "windowobject", nullptr);
    library.add_class("drawobject", "windowobject", nullptr);

    // Has clicks but no focus events, as has picture further down.
    library.add_class<StaticText>("statictext", "dragobject")
        .event("clicked", &Control::clicked)
        .event("doubleclicked", &Control::doubleclicked);
    edit_kind<SingleLineEdit>(library, "singlelineedit");
    edit_kind<MultiLineEdit>(library, "multilineedit");
    edit_kind<EditMask>(library, "editmask");
    edit_kind<DropDownListBox>(library, "dropdownlistbox")
        .event("selectionchanged", &DropDownListBox::selectionchanged);
    // The inner chain is evaluated first, so the class exists and has clicked before focus_events
    // adds the focus pair to the same entry.
    focus_events<Control>(
        library.add_class<CommandButton>("commandbutton", "dragobject").event("clicked", &Control::clicked));
    focus_events<Control>(
        library.add_class<PictureButton>("picturebutton", "dragobject").event("clicked", &Control::clicked));
    // A picture takes no focus, so it is not passed to focus_events.
    library.add_class<Picture>("picture", "dragobject")
        .event("clicked", &Control::clicked)
        .event("doubleclicked", &Control::doubleclicked);
    // The event name must match the string that RadioButton::click_action raises, "clicked".
    focus_events<Control>(
        library.add_class<RadioButton>("radiobutton", "dragobject").event("clicked", &Control::clicked));
    focus_events<Control>(
        library.add_class<CheckBox>("checkbox", "dragobject").event("clicked", &Control::clicked));
    library.add_class<GroupBox>("groupbox", "dragobject");
    // The one control here under drawobject.
    library.add_class<Line>("line", "drawobject");
    library.add_class<UserObject>("userobject", "dragobject");
    // Has to follow userobject, which it names as its base.
    library.add_class<TabPage>("tabpage", "userobject");
    focus_events<Control>(library.add_class<Tab>("tab", "dragobject")
                              .event("selectionchanging", &Tab::selectionchanging)
                              .event("selectionchanged", &Tab::selectionchanged));
    focus_events<Control>(library.add_class<DatePicker>("datepicker", "dragobject")
                              .event("valuechanged", &DatePicker::valuechanged));

    // A nonvisual structure, so it hangs under nonvisualobject and has no events here.
    library.add_class<Environment>("environment", "nonvisualobject");
}

} // namespace rt
