#pragma once
// Forward declarations of the object library's types.

namespace rt {

class Application;
class ClassInfo;
class EventLoop;
class EventTable;
class FrontEnd;
class Globals;
class HeadlessFrontEnd;
class Library;
class LibraryList;
class Message;
class Object;
class Runtime;
struct EventEntry;
struct MessageBoxRequest;

} // namespace rt
