#pragma once
// Message boxes: a modal box with a title, a text, an icon and a set of buttons, answering the
// number of the button pressed, counted from 1 in the order the set names them: OK 1; OK 1,
// Cancel 2; Yes 1, No 2; Yes 1, No 2, Cancel 3; Retry 1, Cancel 2; Abort 1, Retry 2, Ignore 3.
// Shown through the front end.

#include <string>
#include <string_view>

namespace rt {

enum class Icon { Information, StopSign, Exclamation, Question };

enum class Buttons { OK, OKCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };

// Number of buttons of a set (1 to 3).
int button_count(Buttons buttons);

struct MessageBoxRequest {
    std::string title;
    std::string text;
    Icon icon{Icon::Information};
    Buttons buttons{Buttons::OK};
    int default_button{1}; // 1-based; always within the set's buttons
    friend bool operator==(const MessageBoxRequest&, const MessageBoxRequest&) = default;
};

// Shows the box (in a nested loop: events posted before it wait) and answers the button
// pressed, 1-based from the left. A default button outside the set means the first.
int message_box(std::string_view title, std::string_view text, Icon icon = Icon::Information,
                Buttons buttons = Buttons::OK, int default_button = 1);

} // namespace rt
