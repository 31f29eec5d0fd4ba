#pragma once
// Forward declarations of the DataWindow definition side.

namespace rt::dw {

struct Band;
struct BandRef;
struct ColumnObject;
struct ColumnType;
class Definition;
struct DefinitionChange;
class DefinitionListener;
class ExpressionHost;
struct ExpressionText;
struct Group;
struct Object;
struct Settings;
struct SyntaxError;
struct Table;
struct TableColumn;

} // namespace rt::dw
