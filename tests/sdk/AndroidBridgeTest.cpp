/*
 * Runs the Android bridge against a fake native side, in both directions. Create reads a JSON
 * description from the activity's toString, finds the static bridge object and hands it a proxy
 * whose handler is the game's receiver. After that, outgoing calls land in FakeNative's calls and
 * take their results from answers, and incoming ones are played by invoking the kept handler with
 * method names from the description. AndroidClass and AndroidCall hold what Create set up in
 * statics, so they describe the last bridge created.
 */
#include "sdk/AndroidBridge.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sdk/AndroidCall.h"
#include "sdk/AndroidClass.h"
#include "sdk/SdkLog.h"
#include "sdk/SdkTest.h"
#include "tests/support/LogCapture.h"

namespace {

using platform::NativeObjectPtr;
using platform::NativeType;
using platform::NativeValue;

// A native object that is nothing but its text. The tests tell such objects apart by pointer, not
// by text.
class FakeObject : public platform::NativeObject {
  public:
    explicit FakeObject(std::string text) : text(std::move(text)) {}
    std::string ToString() const override { return text; }
    std::string text;
};

// The two halves name the two directions: the game calls the n methods on the bridge object, the
// native side calls the cb methods on the receiver. As no name is in both, mixing up the
// directions cannot go unnoticed.
const char* kDescription = R"({
  "bridge": {"clazz": "com.example.sdk.Bridge", "instance": "INSTANCE",
             "on": "nOn", "do": "nDo", "is": "nIs", "jump": "nJump", "set": "nSet",
             "getInt": "nGetInt", "getString": "nGetString", "getLong": "nGetLong",
             "getFloat": "nGetFloat", "getDouble": "nGetDouble", "getObject": "nGetObject"},
  "ILane": {"clazz": "com.example.sdk.ILane",
            "on": "cbOn", "do": "cbDo", "is": "cbIs", "jump": "cbJump", "set": "cbSet",
            "getInt": "cbGetInt", "getString": "cbGetString", "getLong": "cbGetLong",
            "getFloat": "cbGetFloat", "getDouble": "cbGetDouble", "getObject": "cbGetObject"}})";

// The phone side as the bridge sees it: an activity with the description, the
// static bridge object, and calls recorded with scripted answers.
class FakeNative : public platform::NativeInterop {
  public:
    // One recorded call, with its arguments still boxed and the kind of result the bridge asked
    // for.
    struct Sent {
        NativeObjectPtr target;
        std::string method;
        std::vector<NativeValue> args;
        NativeType result;
    };

    NativeObjectPtr CurrentActivity() override { return activity; }
    NativeObjectPtr GetStaticObjectField(const std::string& cls,
                                         const std::string& field) override {
        if (cls == "com.example.sdk.Bridge" && field == "INSTANCE") return bridgeObject;
        // The fake knows a single static field, so a wrong class or field name read from the
        // description ends in a NativeError.
        throw platform::NativeError("no field " + cls + "." + field);
    }
    NativeValue Call(const NativeObjectPtr& target, const std::string& method,
                     const std::vector<NativeValue>& args, NativeType result) override {
        // Reading the description is answered here and not recorded, so calls holds only what is
        // sent to the bridge object. Setting the activity's text to nothing makes the answer null.
        if (target == activity && method == "toString")
            return activity->text.empty() ? NativeValue{} : NativeValue{activity->text};
        calls.push_back({target, method, args, result});
        auto it = answers.find(method);
        // A method without a scripted answer returns null, which is also how the tests get a null
        // result.
        return it == answers.end() ? NativeValue{} : it->second;
    }
    NativeObjectPtr CreateProxy(const std::string& iface,
                                std::shared_ptr<platform::NativeProxyHandler> h) override {
        // The interface name and the handler are kept so that a test can check the one and call
        // the other. The proxy returned is always the same object, which lets a test recognise it
        // among the arguments.
        proxyInterface = iface;
        handler = std::move(h);
        return proxy;
    }

    // Declared as FakeObject and not as the base pointer, so that a test can change the text
    // before it calls Create.
    std::shared_ptr<FakeObject> activity = std::make_shared<FakeObject>(kDescription);
    NativeObjectPtr bridgeObject = std::make_shared<FakeObject>("bridge");
    NativeObjectPtr proxy = std::make_shared<FakeObject>("receiver");
    std::vector<Sent> calls;
    std::map<std::string, NativeValue> answers;
    std::string proxyInterface;
    std::shared_ptr<platform::NativeProxyHandler> handler;
};

class AndroidBridgeTest : public testing::Test {
  protected:
    void SetUp() override {
        bridge = sdk::AndroidBridge::Create(native);
        // Create itself sends one call, the one that hands over the receiver. It is cleared so
        // that the tests count only their own.
        native.calls.clear();
    }
    NativeValue Callback(const std::string& method, std::vector<NativeValue> args) {
        // Plays a call from the native side, through the same handler the proxy was made with.
        return native.handler->Invoke(method, args);
    }

    // Declared before the bridge, so it is destroyed after it; the bridge keeps using this object
    // for its calls.
    FakeNative native;
    std::unique_ptr<sdk::AndroidBridge> bridge;
};

// Besides the names taken from the description, this pins the one call Create makes: nSet on the
// static bridge object with the key "game" and the proxy as its last argument.
TEST(AndroidBridgeStart, HandsTheReceiverToTheNativeSide) {
    FakeNative native;
    auto bridge = sdk::AndroidBridge::Create(native);
    EXPECT_EQ(sdk::AndroidClass::BridgeGetStringMethod, "nGetString");
    EXPECT_EQ(sdk::AndroidClass::ILaneDoMethod, "cbDo");
    EXPECT_EQ(native.proxyInterface, "com.example.sdk.ILane");
    // The handler behind the proxy is the shared receiver itself, not a copy.
    EXPECT_EQ(sdk::AndroidCall::Get(), native.handler);
    ASSERT_EQ(native.calls.size(), 1u);
    const auto& set = native.calls[0];
    EXPECT_EQ(set.target, native.bridgeObject);
    EXPECT_EQ(set.method, "nSet");
    ASSERT_EQ(set.args.size(), 5u);
    EXPECT_EQ(set.args[0], NativeValue{std::string("game")});
    EXPECT_EQ(set.args[1], NativeValue{int32_t{0}});
    EXPECT_EQ(set.args[2], NativeValue{false});
    EXPECT_EQ(set.args[3], NativeValue{std::string()});
    EXPECT_EQ(set.args[4], NativeValue{native.proxy});
}

// Keeping and logging the description copies and writes it out, once per level: a
// description nested far deeper than any real one is no description.
TEST(AndroidBridgeStart, DeeplyNestedDescriptionIsNoBridge) {
    testsupport::LogCapture log;
    FakeNative native;
    // 300,000 arrays inside one another: a walk that recurses once per level could use up the
    // stack.
    native.activity->text =
        "{\"bridge\":" + std::string(300000, '[') + std::string(300000, ']') + "}";
    EXPECT_THROW(sdk::AndroidBridge::Create(native), platform::NativeError);
    // The statics must be empty after the failure, even if an earlier test has filled them with a
    // good description.
    EXPECT_FALSE(sdk::AndroidClass::jObject.has_value());
    EXPECT_TRUE(sdk::AndroidClass::BridgeClass.empty());
    // Logging has to work without a description as well; reaching the end of the test is the
    // check.
    sdk::AndroidClass::Log();
}

TEST(AndroidBridgeStart, WithoutADescriptionThereIsNoBridge) {
    testsupport::LogCapture log;
    FakeNative native;
    native.activity->text = "";  // toString() answers null
    EXPECT_THROW(sdk::AndroidBridge::Create(native), platform::NativeError);
    // A null description is kept as the text "null", and that text is what the log shows.
    EXPECT_EQ(sdk::AndroidClass::jsonString, "null");
    sdk::AndroidClass::Log();
    EXPECT_TRUE(log.ContainsError("UBridge:clazz: null"));
}

// Each operation passes its arguments in its own order: Jump has both strings before the number,
// while the others put the number second. Ints are boxed as 32-bit and the object of Set keeps its
// 64-bit type. The targets in the table are null because they are not compared.
TEST_F(AndroidBridgeTest, CallsAreBoxedInTheOrderOfTheOperation) {
    using V = NativeValue;
    const std::string k = "key", s = "str";
    bridge->On(k, 1, s);
    bridge->Do(k, 2, true, s);
    bridge->Jump(k, s, 3);
    bridge->Set(k, 4, false, s, V{int64_t{9}});
    bridge->GetDouble(k, 5, s);
    // native method, arguments, expected result kind
    const std::vector<FakeNative::Sent> expected = {
        {nullptr, "nOn", {V{k}, V{int32_t{1}}, V{s}}, NativeType::Void},
        {nullptr, "nDo", {V{k}, V{int32_t{2}}, V{true}, V{s}}, NativeType::Void},
        {nullptr, "nJump", {V{k}, V{s}, V{int32_t{3}}}, NativeType::Boolean},
        {nullptr, "nSet", {V{k}, V{int32_t{4}}, V{false}, V{s}, V{int64_t{9}}}, NativeType::Void},
        {nullptr, "nGetDouble", {V{k}, V{int32_t{5}}, V{s}}, NativeType::Double},
    };
    // An assertion and not an expectation, because the loop indexes both lists by the expected
    // size.
    ASSERT_EQ(native.calls.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(native.calls[i].method, expected[i].method);
        EXPECT_EQ(native.calls[i].args, expected[i].args) << expected[i].method;
        EXPECT_EQ(native.calls[i].result, expected[i].result) << expected[i].method;
    }
}

TEST_F(AndroidBridgeTest, ResultsAreReadFromTheirBoxes) {
    // 1 << 40 does not fit 32 bits, so a long that was cut down on its way would show.
    native.answers = {{"nIs", true},
                      {"nGetInt", int32_t{42}},
                      {"nGetString", std::string("s")},
                      {"nGetLong", int64_t{1} << 40},
                      {"nGetFloat", 1.5f}};
    EXPECT_TRUE(bridge->Is("k", 0, ""));
    EXPECT_EQ(bridge->GetInt("k", 0, ""), 42);
    EXPECT_EQ(bridge->GetString("k", 0, ""), "s");
    EXPECT_EQ(bridge->GetLong("k", 0, ""), int64_t{1} << 40);
    EXPECT_EQ(bridge->GetFloat("k", 0, ""), 1.5f);
    // A null (or mistyped) answer is the no-value default.
    EXPECT_EQ(bridge->GetDouble("k", 0, ""), -1.0);
    // A string where an int is expected reads as -1, just as a null answer does. This holds for
    // results of outgoing calls; an incoming callback that nobody answers gets 0 or false.
    native.answers["nGetInt"] = std::string("oops");
    EXPECT_EQ(bridge->GetInt("k", 0, ""), -1);
}

// Registers one action per operation and plays the matching callbacks. The first name is sent in
// capitals although the description says cbOn, so names are matched without regard to case. On has
// no result and answers null; the answer of the Jump action goes back boxed.
TEST_F(AndroidBridgeTest, NativeCallbacksReachTheRegisteredActions) {
    std::vector<std::string> seen;
    bridge->addAction(sdk::OnAction([&](const std::string& k, int i, const std::string& s) {
        seen.push_back(k + "/" + std::to_string(i) + "/" + s);
    }));
    bridge->addAction(sdk::DoAction([&](const std::string& k, int i, bool b, const std::string& s) {
        seen.push_back(k + "/" + std::to_string(i) + "/" + (b ? "T" : "F") + "/" + s);
    }));
    bridge->addAction(sdk::JumpAction([&](const std::string& k, const std::string& s, int i) {
        seen.push_back(k + "/" + s + "/" + std::to_string(i));
        return std::optional<bool>(true);
    }));
    EXPECT_EQ(Callback("CBON", {std::string("ad_onAdShow"), int32_t{3}, std::string("x")}),
              NativeValue{});
    Callback("cbDo",
             {std::string("d"), int32_t{1}, true, NativeValue{}});  // missing string reads ""
    EXPECT_EQ(Callback("cbJump", {std::string("j"), std::string("s"), int32_t{2}}),
              NativeValue{true});
    EXPECT_EQ(seen, (std::vector<std::string>{"ad_onAdShow/3/x", "d/1/T/", "j/s/2"}));
}

// Actions of one kind are asked in the order they were added until one gives a value. The first
// passes by returning an empty optional, the second answers, and the third is never reached, so
// asked stops at 2.
TEST_F(AndroidBridgeTest, FirstAnswerWins) {
    int asked = 0;
    bridge->addAction(sdk::GetStringAction([&](const std::string&, int, const std::string&) {
        ++asked;
        return std::optional<std::string>();
    }));
    bridge->addAction(sdk::GetStringAction([&](const std::string&, int, const std::string& s) {
        ++asked;
        return std::optional<std::string>("answer:" + s);
    }));
    bridge->addAction(sdk::GetStringAction([&](const std::string&, int, const std::string&) {
        ++asked;
        return std::optional<std::string>("late");
    }));
    EXPECT_EQ(Callback("cbGetString", {std::string("k"), int32_t{0}, std::string("q")}),
              NativeValue{std::string("answer:q")});
    EXPECT_EQ(asked, 2);
    // Nobody answers: the type's default, boxed.
    EXPECT_EQ(Callback("cbGetLong", {std::string("k"), int32_t{0}, std::string()}),
              NativeValue{int64_t{0}});
    EXPECT_EQ(Callback("cbIs", {std::string("k"), int32_t{0}, std::string()}), NativeValue{false});
}

// The registered action would answer 7, so a result of 0 shows that the call was turned away
// before reaching it, and called confirms it.
TEST_F(AndroidBridgeTest, MalformedCallbacksGetTheDefaultAndCallNothing) {
    sdk::SdkTest::NeedLog = true;
    testsupport::LogCapture log;
    int called = 0;
    bridge->addAction(sdk::GetIntAction([&](const std::string&, int, const std::string&) {
        ++called;
        return std::optional<int>(7);
    }));
    // The second argument is a string where the number belongs. The logged error names the
    // operation and the arguments as they came.
    EXPECT_EQ(Callback("cbGetInt", {std::string("k"), std::string("x"), std::string()}),
              NativeValue{int32_t{0}});
    EXPECT_TRUE(log.ContainsError("UBridge:AndroidCall.GetInt(k,x,) parameter is invalid :"));
    EXPECT_EQ(Callback("cbGetInt", {std::string(""), int32_t{1}, std::string()}),
              NativeValue{int32_t{0}});
    // Too few arguments are handled like wrong ones, with the default as the answer.
    EXPECT_EQ(Callback("cbGetInt", {std::string("k")}), NativeValue{int32_t{0}});
    EXPECT_EQ(called, 0);
    // Method names the receiver does not know, or none, answer null.
    EXPECT_EQ(Callback("", {}), NativeValue{});
    EXPECT_EQ(Callback("somethingElse", {std::string("k"), int32_t{1}}), NativeValue{});
    // A well-formed call at the end gets the 7, so the refusals above came from the arguments and
    // not from a lost action.
    EXPECT_EQ(Callback("cbGetInt", {std::string("k"), int32_t{1}, std::string()}),
              NativeValue{int32_t{7}});
}

}  // namespace
