#pragma once
// The question before typed work would go (New, a find or a refresh that replaces what is shown,
// closing): "保存所做的改变?" under the action's title, with 是, 否 and 取消, 取消 the default. 是
// saves and goes on only when the save succeeded; 否 drops the edits and goes on; 取消 stays with
// everything as typed. The caller asks only when something is unsaved.

#include <functional>
#include <string_view>

namespace host {

// True: go on. `save` runs the window's save and answers whether it saved.
bool may_drop_edits(std::string_view title, const std::function<bool()>& save);

} // namespace host
