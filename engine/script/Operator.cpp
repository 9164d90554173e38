/*
 * Turns script expressions into trees of nodes, then evaluates, saves and reloads them. Text goes
 * through a reader that keeps a stack of operands and a stack of operators and joins them by
 * level; stored data goes through a recursive loader that builds the same node shapes. A node owns
 * its operands but only points at its variable, which is looked up in VariableList. Evaluation
 * walks down the tree, computes in 64 bits and wraps to 32, and assignment operators write to
 * their variable on the way.
 */
#include "engine/script/Operator.h"

#include "engine/core/BinaryFile.h"
#include "engine/core/ErrorCode.h"
#include "engine/core/File.h"
#include "engine/core/NamedReference.h"
#include "engine/core/Random.h"
#include "engine/core/TextFormat.h"
#include "engine/script/ScriptNumber.h"
#include "engine/script/Variable.h"
#include "engine/script/kaListVariableSL.h"

#include <array>
#include <string>
#include <vector>

namespace engine {
namespace {

// The operators' texts in the order of their codes, from kMultiply, and their levels.
struct OperatorText {
    const char* text;
    int level;
};
// A code is kMultiply plus the row's index, so rows and the Kind enum must change together: "+" in
// row 3 is 13 + 3 = 16, which is kAdd.
constexpr std::array<OperatorText, 20> kOperators { {
    { "*", 8 },
    { "/", 8 },
    { "%", 8 },
    { "+", 7 },
    { "-", 7 },
    { "<", 6 },
    { "<=", 6 },
    { ">=", 6 },
    { ">", 6 },
    { "!=", 5 },
    { "==", 5 },
    { "XOR", 4 },
    { "AND", 3 },
    { "OR", 2 },
    { "=", 0 },
    { "+=", 0 },
    { "-=", 0 },
    { "*=", 0 },
    { "/=", 0 },
    { "%=", 0 },
} };

// Keeps the low 32 bits, so 2147483647 + 1 becomes -2147483648.
std::int32_t Wrap(std::int64_t value)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

// The operands are 64 bits wide because -2147483648 / -1 does not fit in 32; here it gives
// 2147483648, which wraps back to -2147483648.
std::int32_t Divide(std::int64_t a, std::int64_t b)
{
    return b == 0 ? 0 : Wrap(a / b);
}

// The result takes the sign of the dividend: -7 and 3 give -1.
std::int32_t Remainder(std::int64_t a, std::int64_t b)
{
    return b == 0 ? 0 : Wrap(a % b);
}

// A lone "-" in an operand's place also passes here; the number reader then refuses it because it
// has no digits.
bool StartsNumber(char c)
{
    return (c >= '0' && c <= '9') || c == '+' || c == '-';
}

// Reads expressions from text, counting how deep RANDOM terms and parentheses nest.
class ExpressionReader {
public:
    explicit ExpressionReader(File& file)
        : file_(file)
    {
    }

    // Between rounds there is one operand more than there are operators. In "2 + 3 * 4" the "*"
    // (level 8) leaves the waiting "+" (level 7) alone, so 3 * 4 is joined first and the result is
    // 14.
    std::unique_ptr<Operator> Expression(int depth)
    {
        std::vector<std::unique_ptr<Operator>> operands;
        std::vector<std::uint32_t> operators;
        operands.push_back(Operand(depth));
        for (int count = 0;; ++count) {
            const File::Mark mark = file_.Where();
            std::string token;
            const std::uint32_t code = file_.ReadToken(token, true) ? Operator::OperatorCode(token) : Operator::kNone;
            // The count is 64 when the 65th operator arrives; that token is reported and put back,
            // and the tree built so far is kept.
            if (code == Operator::kNone || count == Operator::kMaxOperators) {
                file_.GoBack(mark);
                if (code != Operator::kNone)
                    file_.SyntaxError(Operator::kTooLong);
                break;
            }
            // Waiting operators of the same or a higher level are complete once this one arrives.
            // Equal levels therefore group from the left: "10 - 4 - 3" becomes (10 - 4) - 3 = 3.
            while (!operators.empty() && Operator::Level(operators.back()) >= Operator::Level(code))
                Reduce(operands, operators);
            operators.push_back(code);
            operands.push_back(Operand(depth));
        }
        // The levels left on the stack rise towards its top, so joining from the top takes the
        // tightest operator first.
        while (!operators.empty())
            Reduce(operands, operators);
        return std::move(operands.front());
    }

private:
    // Needs one operator and two operands on the stacks. The right operand was read last and so
    // comes off first; the joined node then takes the left operand's slot.
    static void Reduce(std::vector<std::unique_ptr<Operator>>& operands, std::vector<std::uint32_t>& operators)
    {
        auto node = std::make_unique<Operator>(operators.back());
        operators.pop_back();
        node->second = std::move(operands.back());
        operands.pop_back();
        node->first = std::move(operands.back());
        operands.back() = std::move(node);
    }

    // Gives a node in every case, a constant 0 after an error, because the joining step and
    // ParseText use the result without a null check.
    std::unique_ptr<Operator> Operand(int depth)
    {
        const File::Mark mark = file_.Where();
        std::string token;
        // A brace or ")" is put back, so that the enclosing block or group still finds its end.
        if (!file_.ReadToken(token, true) || token[0] == '{' || token[0] == '}' || token == ")") {
            file_.GoBack(mark);
            file_.SyntaxError(File::kExpectedNumber);
            return Operator::MakeConstant(0);
        }
        // Only these two forms recurse, so the depth check here bounds the reader's own stack.
        // Depths 0 to 15 may open another level, which allows 16 in all.
        if (token == Operator::kRandomWord || token == "(") {
            if (depth >= Operator::kMaxDepth) {
                file_.SyntaxError(Operator::kTooDeep);
                return Operator::MakeConstant(0);
            }
            return token == "(" ? Group(depth + 1) : RandomTerm(depth + 1);
        }
        std::int32_t value = 0;
        if (StartsNumber(token[0])) {
            // The point selects the reader: "1.5" gives 1500, "15" gives 15. A refused token
            // leaves the value at 0.
            if (token.find('.') != std::string::npos)
                ReadScriptNumber(file_, token, value);
            else
                ReadScriptInteger(file_, token, value);
            return Operator::MakeConstant(value);
        }
        // An unknown name is not kept in the tree, so saving the expression later writes a
        // constant and not the name.
        IntegerVariable* variable = VariableList().Find(token);
        if (variable == nullptr)
            return Operator::MakeConstant(0);
        auto node = std::make_unique<Operator>(Operator::kVariable);
        node->variable = variable;
        return node;
    }

    // The first bound is read as the high one and becomes the low one only if "TO" follows. Each
    // bound is a whole expression: "RANDOM 6 + 1" has the high bound 7.
    std::unique_ptr<Operator> RandomTerm(int depth)
    {
        auto random = std::make_unique<Random>();
        random->second = Expression(depth);
        const File::Mark mark = file_.Where();
        std::string token;
        if (file_.ReadToken(token, true) && token == Operator::kToWord) {
            random->first = std::move(random->second);
            random->second = Expression(depth);
        } else {
            file_.GoBack(mark);
        }
        return random;
    }

    // The inner expression stops at ")" because that is no operator, and leaves it to be consumed
    // here. If another token stands there, it stays unread and the group keeps what it has.
    std::unique_ptr<Operator> Group(int depth)
    {
        auto group = std::make_unique<Operator>(Operator::kGroup);
        group->first = Expression(depth);
        const File::Mark mark = file_.Where();
        std::string token;
        if (!file_.ReadToken(token, true) || token != ")") {
            file_.GoBack(mark);
            file_.SyntaxError(FormatText(File::kMissingWord, { ")" }));
        }
        return group;
    }

    File& file_;
};

// Reads a node before its operands. Null means either "none" or a failure; only the file's error
// state tells them apart.
std::unique_ptr<Operator> LoadNode(BinaryFile& file, int depth)
{
    const std::uint32_t kind = file.GetU32();
    if (file.HasError() || kind == Operator::kNone)
        return nullptr;
    if (depth >= Operator::kMaxStoredDepth) {
        file.SetError(kErrorFileInvalid);
        return nullptr;
    }
    std::unique_ptr<Operator> node;
    switch (kind) {
    case Operator::kConstant:
        node = Operator::MakeConstant(file.GetI32());
        break;
    case Operator::kVariable: {
        node = std::make_unique<Operator>(Operator::kVariable);
        // The object found may be of another class, so it is checked before the cast. Without a
        // variable the node evaluates to 0 and ignores assignments.
        Object* variable = LoadNamedReference(file, VariableList());
        if (variable != nullptr && variable->IsKindOf(IntegerVariable::kClassId))
            node->variable = static_cast<IntegerVariable*>(variable);
        break;
    }
    case Operator::kGroup:
        node = std::make_unique<Operator>(Operator::kGroup);
        node->first = LoadNode(file, depth + 1);
        break;
    case Operator::kRandom:
        node = std::make_unique<Random>();
        node->first = LoadNode(file, depth + 1);
        node->second = LoadNode(file, depth + 1);
        break;
    default:
        // Valid kinds here run from 13 to 32; 4 to 11 and everything above 32 are refused.
        if (kind < Operator::kMultiply || kind > Operator::kRemainderAssign) {
            file.SetError(kErrorFileInvalid);
            return nullptr;
        }
        node = std::make_unique<Operator>(kind);
        // The second operand is stored first, as SaveExpression writes it. Reading them the other
        // way round would turn 5 - 3 into 3 - 5.
        node->second = LoadNode(file, depth + 1);
        node->first = LoadNode(file, depth + 1);
        break;
    }
    return node;
}

} // namespace

Operator::Operator(std::uint32_t kind)
    : kind(kind)
{
}

std::unique_ptr<Operator> Operator::MakeConstant(std::int32_t value)
{
    auto node = std::make_unique<Operator>(kConstant);
    node->value = value;
    return node;
}

bool Operator::IsKindOf(std::uint32_t id) const
{
    return (id & 0xFFFF) == kClassId || Object::IsKindOf(id);
}

ClassId Operator::GetClassId() const
{
    return kClassId;
}

// The new tree is read completely before the old operands are dropped. This node then takes over
// the root's contents, since its owner already holds it.
void Operator::ParseText(File& file)
{
    std::unique_ptr<Operator> root = ExpressionReader(file).Expression(0);
    first.reset();
    second.reset();
    variable = nullptr;
    value = 0;
    // A lone RANDOM term is a node of its own class, so this node holds it as a sub-expression.
    if (root->kind == kRandom) {
        // Copying the fields instead would lose Random's own Evaluate, and Operator's answers 0
        // for kRandom.
        kind = kGroup;
        first = std::move(root);
        return;
    }
    kind = root->kind;
    value = root->value;
    variable = root->variable;
    first = std::move(root->first);
    second = std::move(root->second);
}

std::int32_t Operator::Evaluate(Object* context)
{
    switch (kind) {
    case kConstant:
        return value;
    case kVariable:
        return variable != nullptr ? variable->GetValue() : 0;
    case kGroup:
        return first ? first->Evaluate(context) : 0;
    default:
        break;
    }
    if (kind < kMultiply || kind > kRemainderAssign)
        return 0;
    // Both operands are evaluated before the operator is looked at, the first one first. AND and
    // OR therefore do not skip the right side: an assignment or RANDOM in it takes effect even
    // when the left side decides.
    const std::int64_t a = first ? first->Evaluate(context) : 0;
    const std::int64_t b = second ? second->Evaluate(context) : 0;
    switch (kind) {
    case kMultiply:
        return Wrap(a * b);
    case kDivide:
        return Divide(a, b);
    case kRemainder:
        return Remainder(a, b);
    case kAdd:
        return Wrap(a + b);
    case kSubtract:
        return Wrap(a - b);
    case kLess:
        return a < b;
    case kLessEqual:
        return a <= b;
    case kGreaterEqual:
        return a >= b;
    case kGreater:
        return a > b;
    case kNotEqual:
        return a != b;
    case kEqual:
        return a == b;
    case kXor:
        // Compares truth values, not bits: 2 XOR 1 is 0.
        return (a != 0) != (b != 0);
    case kAnd:
        return a != 0 && b != 0;
    case kOr:
        return a != 0 || b != 0;
    case kAssign:
        Assign(Wrap(b));
        break;
    // Here a is the variable's value before the change. With x at 10, "x -= 3" stores 7 and the
    // expression answers 3.
    case kAddAssign:
        Assign(Wrap(a + b));
        break;
    case kSubtractAssign:
        Assign(Wrap(a - b));
        break;
    case kMultiplyAssign:
        Assign(Wrap(a * b));
        break;
    case kDivideAssign:
        Assign(Divide(a, b));
        break;
    default:
        Assign(Remainder(a, b));
        break;
    }
    // An assignment's value is its right operand, whatever it stored.
    return Wrap(b);
}

// A variable inside parentheses is a kGroup node, so "( x ) = 3" stores nothing.
void Operator::Assign(std::int32_t newValue)
{
    if (first && first->kind == kVariable && first->variable != nullptr)
        first->variable->SetValue(newValue);
}

std::uint32_t Operator::OperatorCode(std::string_view token)
{
    for (std::size_t i = 0; i < kOperators.size(); ++i) {
        if (token == kOperators[i].text)
            return kMultiply + static_cast<std::uint32_t>(i);
    }
    return kNone;
}

// The code must be a binary operator's: the subtraction is unsigned, so kNone would index far
// outside the table. The reader rules kNone out before it calls this.
int Operator::Level(std::uint32_t code)
{
    return kOperators[code - kMultiply].level;
}

bool Random::IsKindOf(std::uint32_t id) const
{
    return (id & 0xFFFF) == kClassId || Operator::IsKindOf(id);
}

ClassId Random::GetClassId() const
{
    return kClassId;
}

// Without a low bound, low is 0 and the range is high itself. For 1 TO 6 the range is 6, and a
// draw of 13 gives 13 % 6 + 1 = 2. The 64-bit range can hold the full span of 4294967296 values.
std::int32_t Random::Evaluate(Object* context)
{
    const std::int64_t low = first ? first->Evaluate(context) : 0;
    const std::int64_t high = second ? second->Evaluate(context) : 0;
    const std::int64_t range = first ? high - low + 1 : high;
    // This also keeps the remainder below from dividing by zero, as for RANDOM 0 or 5 TO 4; no
    // number is drawn then.
    if (range <= 0)
        return 0;
    return Wrap(static_cast<std::int64_t>(NextRandom()) % range + low);
}

// Must mirror LoadNode field by field. A missing operand is written as kNone, so the reader finds
// the number of operands it expects.
void SaveExpression(BinaryFile& file, const Operator* expression)
{
    if (expression == nullptr || expression->kind == Operator::kNone) {
        file.PutU32(Operator::kNone);
        return;
    }
    file.PutU32(expression->kind);
    switch (expression->kind) {
    case Operator::kConstant:
        file.PutI32(expression->value);
        break;
    case Operator::kVariable:
        SaveNamedReference(file, expression->variable);
        break;
    case Operator::kGroup:
        SaveExpression(file, expression->first.get());
        break;
    case Operator::kRandom:
        SaveExpression(file, expression->first.get());
        SaveExpression(file, expression->second.get());
        break;
    default:
        SaveExpression(file, expression->second.get());
        SaveExpression(file, expression->first.get());
        break;
    }
}

std::unique_ptr<Operator> LoadExpression(BinaryFile& file)
{
    return LoadNode(file, 0);
}

// The result is not null even after a syntax error, since missing operands are read as 0.
std::unique_ptr<Operator> ParseExpression(File& file)
{
    auto expression = std::make_unique<Operator>();
    expression->ParseText(file);
    return expression;
}

} // namespace engine
