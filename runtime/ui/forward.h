/*
 * Lets headers name these types by pointer or reference without including their definitions; code
 * that creates one or calls its members still needs the header that defines it.
 */
#pragma once
// Forward declarations of the window toolkit's types.

namespace rt {

class CheckBox;
class CommandButton;
class Control;
class DatePicker;
class DropDownListBox;
class EditControl;
class EditMask;
class Environment;
class GraphicObject;
class GroupBox;
class InputState;
class Line;
class Menu;
class MultiLineEdit;
class Picture;
class PictureButton;
class PropertyTable;
class RadioButton;
class SingleLineEdit;
class StaticText;
class Tab;
class TabPage;
class TestDriver;
class UiState;
class UserObject;
class Window;
struct Font;
struct Modifiers;

} // namespace rt
