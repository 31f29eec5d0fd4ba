#pragma once
// Forward declarations of the expression language: parse -> bind -> evaluate.

namespace rt::expr {

class BoundExpr;
class EvalCache;
class EvalContext;
class ExprSchema;
class Expression;
class FunctionRegistry;
class Lexer;
class Parser;
struct BoundNode;
struct FunctionOverload;
struct Token;

} // namespace rt::expr
