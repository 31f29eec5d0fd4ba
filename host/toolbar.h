#pragma once
// The toolbars of the ancestor windows: `qmx_vo_toolbar`, a strip of picture buttons in one row,
// and `datawin_toolbar`, the same strip as the windows' `dw_button`.
//
// The window builds its toolbar in the strip's constructor script: of_add(bitmap, caption,
// event, tooltip) appends the next button, numbered from 1 in call order; of_add() appends a
// separator, a gap that takes no number. Last, the window sets igo_event to itself. A click on a
// button triggers the user event of that name on igo_event at once, the name matched without
// regard to case; an event the object does not declare, or no object at all, does nothing.
// "ue_save" receives 1 as its abswitch.
//
// Buttons are addressed by number (buttons only, from 1) or by caption; a number or caption that
// names no button is ignored. A hidden button keeps its number: the buttons after it keep theirs
// and close up in the row. Bitmaps are relative paths as the system names them
// ("pics\wtb_new.bmp"); the picture control finds them under the working directory and draws
// nothing when the file is missing.

#include "runtime/core/object_ref.h"
#include "runtime/object/forward.h"
#include "runtime/ui/picture.h"
#include "runtime/ui/picture_button.h"
#include "runtime/ui/user_object.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class qmx_vo_toolbar : public rt::UserObject {
public:
    qmx_vo_toolbar();

    // The object whose user events the buttons trigger (the window, set after its last button).
    rt::ObjectRef igo_event;

    // Appends a button and answers its number.
    std::int16_t of_add(std::string_view bitmap, std::string_view caption, std::string_view event,
                        std::string_view tooltip);
    // Appends a separator; answers 0 (a separator has no number).
    std::int16_t of_add();

    // Enables or disables a button by number or caption; 1, or -1 when it names no button.
    std::int16_t of_setenabled(std::int32_t position, bool enabled);
    std::int16_t of_setenabled(std::string_view caption, bool enabled);
    // Sets a button's property by caption; "visible" is the one there is. 1, or -1 when the
    // caption names no button or the property is not known.
    std::int16_t of_setproperty(std::string_view caption, std::string_view property, bool value);
    // The strip's new size; the buttons keep theirs.
    std::int16_t of_resize(std::int32_t width, std::int32_t height);
    // The picture behind the buttons, stretched over the strip; "" takes it away.
    std::int16_t of_setbkbmp(std::string_view bitmap);

    // What the strip holds: buttons are numbered from 1; null or defaults for a number that names
    // no button.
    std::int16_t button_count() const;
    rt::PictureButton* button(std::int32_t position) const;
    std::string caption(std::int32_t position) const;
    std::string event_name(std::int32_t position) const;
    std::string tooltip(std::int32_t position) const;
    bool is_button_enabled(std::int32_t position) const;
    bool is_button_visible(std::int32_t position) const;
    // The number of the button with that caption, 0 when none.
    std::int32_t find(std::string_view caption) const;
    // The background picture, or null.
    rt::Picture* background() const;

    // Presses a button from code as a click does: triggers its event when the button is there,
    // visible and enabled. True when the event was triggered.
    bool press(std::int32_t position);

    // Called by a button of the strip when it is clicked.
    void button_clicked(const rt::Control& button);

protected:
    // The background picture follows the strip's size.
    void geometry_changed() override;

private:
    struct Entry {
        rt::PictureButton* control{nullptr}; // null for a separator
        std::string caption;
        std::string event;
        std::string tooltip;
    };
    const Entry* entry(std::int32_t position) const;
    Entry* entry(std::int32_t position);
    void fire(const Entry& entry);
    void layout();

    std::vector<Entry> m_entries;
    rt::Picture* m_background{nullptr};
};

class datawin_toolbar : public qmx_vo_toolbar {};

void register_toolbars(rt::Library& library);

} // namespace host
