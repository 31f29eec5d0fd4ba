#pragma once
// Forward declarations of the graph model.

namespace rt {

class GraphAxis;
class GraphDispAttr;
struct GraphHit;
struct GraphLayout;
class GraphModel;
struct GraphShape;
struct GraphText;
struct GraphTextContext;
class TextExpressionEvaluator;

} // namespace rt
