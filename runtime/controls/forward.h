#pragma once
// Forward declarations of the controls that wrap the engines.

namespace rt {

class DataWindowChild;
class DataWindowControl;
class DataWindowOperations;
class DwObject;
class GraphControl;
struct ViewLayout;

} // namespace rt
