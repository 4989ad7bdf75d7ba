/*
 * Dispatches calls from the native side: Invoke finds the method in the Ops table, unpacks the
 * arguments by position and runs the callbacks registered for that operation. On, Do and Set reach
 * every callback, while the other operations stop at the first answer and send it back boxed.
 * Method names are read from AndroidClass at each call, so nothing matches until its build has
 * filled them. The current receiver is one shared pointer for the whole process, guarded by a
 * mutex.
 */
#include "sdk/AndroidCall.h"

#include <mutex>
#include <optional>

#include "platform/engine/ClassState.h"
#include "sdk/AndroidClass.h"
#include "sdk/KeyCompare.h"
#include "sdk/SdkLog.h"

namespace sdk {
namespace {

using platform::NativeValue;

std::mutex& ImpMutex() {
    // A local static is built on first use, so the lock works whatever the order in which
    // namespace-level objects are set up.
    static std::mutex m;
    return m;
}

// Hands out a reference to the shared slot, so the caller must hold ImpMutex for as long as it
// uses it.
std::shared_ptr<AndroidCall>& Imp() {
    static std::shared_ptr<AndroidCall> imp;
    return imp;
}

// A class-state reset drops only this reference; a bridge that holds the receiver in its own
// pointer keeps it alive.
const platform::ClassState::Registrar kReset("sdk::AndroidCall", [] {
    std::lock_guard lock(ImpMutex());
    Imp().reset();
});

std::string Joined(const std::vector<NativeValue>& args) {
    std::string out;
    for (size_t i = 0; i < args.size(); ++i) {
        if (i) out += ",";
        out += SdkLog::Text(args[i]);
    }
    return out;
}

// Text of another type counts as missing. No error is raised, which is why Invoke reports only
// ints and bools.
std::string StringAt(const std::vector<NativeValue>& args, size_t i) {
    if (i < args.size())
        if (auto* s = std::get_if<std::string>(&args[i])) return *s;
    return "";
}

// The int or bool at position i; an error text when it is missing or of another type.
template <class T>
std::optional<T> ValueAt(const std::vector<NativeValue>& args, size_t i, std::string& why) {
    // Positions count from 0 with the key first: a call that carries only a key gives "argument 1
    // is missing" when its int is read.
    if (i >= args.size()) {
        why = "argument " + std::to_string(i) + " is missing";
        return std::nullopt;
    }
    // The type must match exactly: an int64_t at position 1 is refused with "argument 1 is not an
    // int".
    if (auto* v = std::get_if<T>(&args[i])) return *v;
    why = "argument " + std::to_string(i) +
          (std::is_same_v<T, bool> ? " is not a bool" : " is not an int");
    return std::nullopt;
}

enum class Op { On, Do, Is, Jump, Set, GetInt, GetString, GetLong, GetFloat, GetDouble, GetObject };

struct OpInfo {
    Op op;
    // Points at the AndroidClass field instead of copying it, because this table is built once
    // while build and a reset change the names later.
    const std::string* laneName;
    const char* errorName;  // ".On(" ...
    const char* logName;    // "[on]:" ...
};

// Invoke takes the first row whose name matches, so if the description gives two operations the
// same name, the earlier row gets the call.
const std::array<OpInfo, 11>& Ops() {
    using A = AndroidClass;
    static const std::array<OpInfo, 11> ops{{
        {Op::On, &A::ILaneOnMethod, ".On(", "[on]:"},
        {Op::Do, &A::ILaneDoMethod, ".Do(", "[Do]:"},
        {Op::Is, &A::ILaneIsMethod, ".Is(", "[Is]:"},
        {Op::Jump, &A::ILaneJumpMethod, ".Jump(", "[jump]:"},
        {Op::Set, &A::ILaneSetMethod, ".Set(", "[set]:"},
        {Op::GetInt, &A::ILaneGetIntMethod, ".GetInt(", "[getInt]:"},
        {Op::GetString, &A::ILaneGetStringMethod, ".GetString(", "[getString]:"},
        {Op::GetLong, &A::ILaneGetLongMethod, ".GetLong(", "[getLong]:"},
        {Op::GetFloat, &A::ILaneGetFloatMethod, ".GetFloat(", "[getFloat]:"},
        {Op::GetDouble, &A::ILaneGetDoubleMethod, ".GetDouble(", "[getDouble]:"},
        {Op::GetObject, &A::ILaneGetObjectMethod, ".GetObject(", "[getObject]:"},
    }};
    return ops;
}

// The boxed answer of an operation when nothing answers.
NativeValue DefaultAnswer(Op op) {
    // The type of each literal selects the box: int32_t{0} and int64_t{0} are both zero but go
    // back as different Java types.
    switch (op) {
        case Op::Is:
        case Op::Jump:
            return false;
        case Op::GetInt:
            return int32_t{0};
        case Op::GetLong:
            return int64_t{0};
        case Op::GetFloat:
            return 0.0f;
        case Op::GetDouble:
            return 0.0;
        case Op::GetString:
            return std::string();
        // On, Do, Set and GetObject share the empty value.
        default:
            return {};
    }
}

// Asks the callbacks in order until one answers.
template <class A, class R, class... Args>
std::optional<R> FirstAnswer(const std::vector<A>& list, const Args&... args) {
    // List order sets the priority, and callbacks after the one that answers are not called. The
    // nullopt at the end leaves the choice of a default to the caller.
    for (const A& cb : list) {
        if (auto r = cb(args...)) return r;
    }
    return std::nullopt;
}

}  // namespace

std::shared_ptr<AndroidCall> AndroidCall::Get() {
    std::lock_guard lock(ImpMutex());
    // Returns a copy made under the lock, so the caller's receiver stays alive even if SetCurrent
    // replaces it right after.
    return Imp();
}

void AndroidCall::SetCurrent(std::shared_ptr<AndroidCall> receiver) {
    std::lock_guard lock(ImpMutex());
    Imp() = std::move(receiver);
}

NativeValue AndroidCall::Invoke(const std::string& methodName,
                                const std::vector<NativeValue>& args) {
    // An empty name must end here, before the search and DefaultInvoke.
    if (methodName.empty()) return {};
    const OpInfo* info = nullptr;
    for (const OpInfo& o : Ops()) {
        // Names are compared without regard to case. A name absent from the description is empty
        // and its row is passed over.
        if (!o.laneName->empty() && EqualsIgnoreCase(methodName, *o.laneName)) {
            info = &o;
            break;
        }
    }
    if (!info) return DefaultInvoke(methodName, args);

    const Op op = info->op;
    const std::string key = StringAt(args, 0);
    // Joined before any decoding, so the error line shows the arguments just as they came.
    const std::string joined = Joined(args);
    std::string why;
    // Captures why by reference, so the line carries the text that the failed ValueAt has just
    // written.
    auto invalid = [&] {
        SdkLog::LogError("AndroidCall", info->errorName, joined, ") parameter is invalid :", why);
        return DefaultAnswer(op);
    };

    switch (op) {
        case Op::On: {
            auto i = ValueAt<int32_t>(args, 1, why);
            if (!i) return invalid();
            // Checked after the int, so a call with both an empty key and an unreadable int still
            // gets its error line.
            if (key.empty()) return {};
            SdkLog::Log("Called", info->logName, key, "--", joined);
            const std::string s = StringAt(args, 2);
            for (const auto& cb : actions_.Snapshot<OnAction>()) cb(key, *i, s);
            return {};
        }
        case Op::Do: {
            auto i = ValueAt<int32_t>(args, 1, why);
            if (!i) return invalid();
            auto b = ValueAt<bool>(args, 2, why);
            if (!b) return invalid();
            if (key.empty()) return {};
            SdkLog::Log("Called", info->logName, key, "--", joined);
            // The bool at position 2 moves the string to 3, one place later than in On.
            const std::string s = StringAt(args, 3);
            for (const auto& cb : actions_.Snapshot<DoAction>()) cb(key, *i, *b, s);
            return {};
        }
        case Op::Set: {
            auto i = ValueAt<int32_t>(args, 1, why);
            if (!i) return invalid();
            auto b = ValueAt<bool>(args, 2, why);
            if (!b) return invalid();
            if (key.empty()) return {};
            SdkLog::Log("Called", info->logName, key, "--", joined);
            const std::string s = StringAt(args, 3);
            // The object is optional: with four arguments the callbacks get an empty SdkObject and
            // no error is logged.
            const SdkObject obj = args.size() > 4 ? args[4] : SdkObject{};
            for (const auto& cb : actions_.Snapshot<SetAction>()) cb(key, *i, *b, s, obj);
            return {};
        }
        case Op::Jump: {
            // The string sits at 1 and the int at 2, the reverse of the other layouts.
            const std::string s = StringAt(args, 1);
            auto i = ValueAt<int32_t>(args, 2, why);
            if (!i) return invalid();
            if (key.empty()) return DefaultAnswer(op);
            bool answer = FirstAnswer<JumpAction, bool>(actions_.Snapshot<JumpAction>(), key, s, *i)
                              .value_or(false);
            SdkLog::Log("Called", info->logName, key, "--", joined, "=>", answer);
            return answer;
        }
        // The seven operations left share one layout and are decoded together below.
        default:
            break;
    }

    // is, getInt ... getObject: [key, int, string]
    auto i = ValueAt<int32_t>(args, 1, why);
    if (!i) return invalid();
    if (key.empty()) return DefaultAnswer(op);
    const std::string s = StringAt(args, 2);
    // Starts empty, which is also the final answer of GetObject when no callback supplies one.
    NativeValue answer;
    switch (op) {
        case Op::Is:
            answer = FirstAnswer<IsAction, bool>(actions_.Snapshot<IsAction>(), key, *i, s)
                         .value_or(false);
            break;
        case Op::GetInt:
            // The cast makes the answer hold an int32_t, the type that goes back as a Java int.
            answer = static_cast<int32_t>(
                FirstAnswer<GetIntAction, int>(actions_.Snapshot<GetIntAction>(), key, *i, s)
                    .value_or(0));
            break;
        case Op::GetString:
            answer = FirstAnswer<GetStringAction, std::string>(actions_.Snapshot<GetStringAction>(),
                                                               key, *i, s)
                         .value_or(std::string());
            break;
        case Op::GetLong:
            answer =
                FirstAnswer<GetLongAction, int64_t>(actions_.Snapshot<GetLongAction>(), key, *i, s)
                    .value_or(int64_t{0});
            break;
        case Op::GetFloat:
            answer =
                FirstAnswer<GetFloatAction, float>(actions_.Snapshot<GetFloatAction>(), key, *i, s)
                    .value_or(0.0f);
            break;
        case Op::GetDouble:
            answer = FirstAnswer<GetDoubleAction, double>(actions_.Snapshot<GetDoubleAction>(), key,
                                                          *i, s)
                         .value_or(0.0);
            break;
        case Op::GetObject:
            // Does not use FirstAnswer, because no answer has two forms here: an empty value and a
            // null native object. If the first callback returns a null object and the second the
            // text "a", "a" goes back.
            for (const auto& cb : actions_.Snapshot<GetObjectAction>()) {
                SdkObject r = cb(key, *i, s);
                auto* object = std::get_if<platform::NativeObjectPtr>(&r);
                if (!std::holds_alternative<std::monostate>(r) && !(object && !*object)) {
                    answer = std::move(r);
                    // Leaves only the loop over the callbacks; the break after it leaves the
                    // switch.
                    break;
                }
            }
            break;
        default:
            break;
    }
    SdkLog::Log("Called", info->logName, key, "--", joined, "=>", answer);
    return answer;
}

}  // namespace sdk
