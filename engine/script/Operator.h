#pragma once

#include "engine/core/Object.h"

#include <cstdint>
#include <memory>

namespace engine {

class IntegerVariable;

// One node of an expression tree of the script language: a constant, a variable reference, a
// sub-expression, a RANDOM term or a binary operator over two operands. Values are signed 32-bit
// and wrap; comparisons and logic answer 0 or 1.
class Operator : public Object {
public:
    static constexpr ClassId kClassId = 0x2301;

    // Node kinds; the binary operators run from kMultiply to kRemainderAssign in the order of
    // their codes.
    enum Kind : std::uint32_t {
        kNone = 0,
        kConstant = 1,
        kVariable = 2,
        kGroup = 3,
        kRandom = 12,
        kMultiply = 13,
        kDivide,
        kRemainder,
        kAdd,
        kSubtract,
        kLess,
        kLessEqual,
        kGreaterEqual,
        kGreater,
        kNotEqual,
        kEqual,
        kXor,
        kAnd,
        kOr,
        kAssign,
        kAddAssign,
        kSubtractAssign,
        kMultiplyAssign,
        kDivideAssign,
        kRemainderAssign,
    };

    // Text read from files is bounded so that no input can exhaust the stack: RANDOM terms and
    // parentheses nest at most kMaxDepth deep, one expression holds at most kMaxOperators
    // operators, and a stored expression nests at most kMaxStoredDepth nodes deep.
    static constexpr int kMaxDepth = 16;
    static constexpr int kMaxOperators = 64;
    static constexpr int kMaxStoredDepth = 2048;
    static constexpr const char* kRandomWord = "RANDOM";
    static constexpr const char* kToWord = "TO";
    static constexpr const char* kTooDeep = "Expression nests too deeply";
    static constexpr const char* kTooLong = "Expression is too long";

    Operator() = default;
    explicit Operator(std::uint32_t kind);
    static std::unique_ptr<Operator> MakeConstant(std::int32_t value);

    bool IsKindOf(std::uint32_t id) const override;
    ClassId GetClassId() const override;
    // Reads one expression: operands and operators follow each other, one token each, until a
    // token that is no operator, which is put back. The tree is built by the operators' levels
    // (higher binds tighter, equal levels group from the left). An operand is a number (a point
    // makes it a real, kept in thousandths), RANDOM high or RANDOM low TO high, an expression in
    // "(" and ")" tokens, or a variable's name; a name that is not in VariableList gives the
    // constant 0. Errors are reported through the file's syntax error and read as the constant 0.
    void ParseText(File& file) override;

    // Division and remainder by zero give 0.
    virtual std::int32_t Evaluate(Object* context);
    // Stores the value into the variable of the first operand, when that is a variable reference.
    virtual void Assign(std::int32_t value);

    // The binary operator of a token ("*", "<=", "AND", "+=", ...), or kNone.
    static std::uint32_t OperatorCode(std::string_view token);
    // Binding level of a binary operator: 8 for "*", "/", "%" down to 0 for the assignments.
    static int Level(std::uint32_t code);

    std::uint32_t kind = kNone;
    std::int32_t value = 0;
    // A reference: the variable belongs to VariableList.
    IntegerVariable* variable = nullptr;
    std::unique_ptr<Operator> first;
    std::unique_ptr<Operator> second;
};

// RANDOM: without a low bound (first operand) a number from 0 to high - 1, else from low to high,
// drawn from the program's generator (NextRandom). An empty range gives 0.
class Random : public Operator {
public:
    static constexpr ClassId kClassId = 0x2507;

    Random()
        : Operator(kRandom)
    {
    }

    bool IsKindOf(std::uint32_t id) const override;
    ClassId GetClassId() const override;
    std::int32_t Evaluate(Object* context) override;
};

// The binary form of an expression: u32 kind (0 for none), then by kind the value, the variable
// as a named reference, the sub-expression, the low and the high bound, or the second operand
// and then the first.
void SaveExpression(BinaryFile& file, const Operator* expression);
// Null for none and on failure; an unknown kind or a nesting past kMaxStoredDepth sets
// kErrorFileInvalid. A variable whose name is not in VariableList gives an empty reference.
std::unique_ptr<Operator> LoadExpression(BinaryFile& file);
// Reads an expression from text into a new node.
std::unique_ptr<Operator> ParseExpression(File& file);

} // namespace engine
