#pragma once
// The file chooser as the front end shows it. Qt's chooser reads the files it lists to find their
// types and icons; opening and closing a file drops every lock this process holds on it, so
// listing the working directory would silently take the database connection's locks away (the
// other desks would no longer see this one, nor its writes). The chooser here lists files by
// their names alone and never opens one.

class QFileDialog;

namespace desktop {

// Makes `dialog` list its folders without reading any file, the files' times in the
// application's locale.
void list_files_by_name(QFileDialog& dialog);

} // namespace desktop
