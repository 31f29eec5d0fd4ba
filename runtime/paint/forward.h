#pragma once
// Forward declarations of the drawing side.

namespace rt {

struct Brush;
class DisplayList;
struct DisplayItem;
struct Font;
class Painter;
struct Pen;
struct PageSetup;
struct Point;
class RecordingPainter;
struct Rect;
struct ScreenMetrics;
struct Size;
struct Transform;

} // namespace rt
