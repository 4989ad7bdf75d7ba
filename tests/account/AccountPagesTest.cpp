// The page templates: the nodes the dialogs look up, and a layout that stays on a
// 1280×720 screen with every row and mark shown, drawn as real pixels.

#include "account/AccountPages.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "account/AccountDialog.h"
#include "account/AccountUi.h"
#include "account/LoginDialog.h"
#include "account/LoginNetManager.h"
#include "account/RegisterEmailConfirmDialog.h"
#include "account/ResetPasswordDialog.h"
#include "core/UIManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Image.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/account/AccountDialogTestSupport.h"

namespace {

using namespace platform;
using accounttest::AccountDialogTest;

// One page template and what to look for in it. The page name also becomes the test's name suffix,
// so it has to be unique and made of letters, digits or underscores.
struct PageCase {
    const char* page;
    // Paths below the page root. Each one has to exist; those visible in the tallest state are
    // also measured against the frame.
    std::vector<const char*> nodes;
    // Shown for the tallest state the page has (marks, the phone row).
    std::vector<const char*> tallest;
};

// The fixture already descends from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second testing::Test base.
class AccountPages : public AccountDialogTest, public testing::WithParamInterface<PageCase> {};

// Creates the template straight through the UI manager, without opening its dialog, so the test
// itself has to switch on the nodes that make the page tall. Layout is measured only after the
// frames that follow.
TEST_P(AccountPages, HoldTheirNodesAndFitTheScreenInTheirTallestState) {
    const PageCase& c = GetParam();
    GameObject* page = core::UIManager::instance()->InitUI(
        core::UITemplate{std::string("Prefab/") + c.page, c.page}, core::UILayer::Dialog);
    ASSERT_NE(page, nullptr);
    for (const char* path : c.nodes) EXPECT_NE(page->transform().Find(path), nullptr) << path;
    // A path that is not found is skipped here without a failure; the loop above reports it, as
    // each of these paths, or a child of it, is also in the node list. SetActive switches only the
    // node itself, so "content/phone" has to be listed before the rows below it can be seen.
    for (const char* path : c.tallest)
        if (Transform* t = page->transform().Find(path)) t->gameObject()->SetActive(true);
    Run(0.4f);  // opening animation and layout

    // Every page template needs a "bg" child with a RectTransform: its rectangle on the screen is
    // the frame that all later checks measure against.
    const Rect frame =
        page->transform().Find("bg")->gameObject()->GetComponent<RectTransform>()->screenRect();
    // Screen y grows downwards, so a negative y is past the top edge. A frame 700 high passes only
    // when it starts between 0 and 20.
    EXPECT_GE(frame.y, 0) << c.page << " runs off the top";
    EXPECT_LE(frame.y + frame.height, 720) << c.page << " runs off the bottom";
    EXPECT_GE(frame.x, 0);
    EXPECT_LE(frame.x + frame.width, 1280);
    // Every shown row lies on the frame.
    for (const char* path : c.nodes) {
        Transform* t = page->transform().Find(path);
        // A node hidden by itself or by a parent takes no part in this state, so only its
        // existence was checked above.
        if (!t || !t->gameObject()->activeInHierarchy()) continue;
        auto* rt = t->gameObject()->GetComponent<RectTransform>();
        if (!rt) continue;
        const Rect r = rt->screenRect();
        // Rows may stick out by 20 pixels above or below. With a frame from 100 to 620, a row may
        // reach from 80 to 640. Only the vertical extent is compared; the horizontal one is left
        // to the frame check.
        EXPECT_GE(r.y, frame.y - 20) << path;
        EXPECT_LE(r.y + r.height, frame.y + frame.height + 20) << path;
    }
}

// page, nodes the dialog finds, nodes shown for the tallest state
INSTANTIATE_TEST_SUITE_P(
    Pages, AccountPages,
    testing::Values(
        PageCase{
            "LoginPage",
            {"EmailBtn", "PhoneBtn", "CreateAccount", "ForgetPassword", "closeBtn", "LoginBtn",
             "content/email/inputEmail", "content/email/errorEmail", "content/phone/inputPhone",
             "content/phone/inputPhone/dropdown", "content/password/inputPassword",
             "content/password/eye", "content/errorPhone", "content/errorPassword"},
            {"content/email/errorEmail", "content/errorPassword"}},
        PageCase{"RegisterPage",
                 {"EmailBtn",
                  "PhoneBtn",
                  "closeBtn",
                  "HaveAccount",
                  "AgreeToggle",
                  "AgreeToggle/TOU",
                  "AgreeToggle/PP",
                  "PleaseAgreeTips",
                  "SignBtn",
                  "content/email/inputEmail",
                  "content/email/errorEmail",
                  "content/phone/inputPhone",
                  "content/phone/inputPhone/dropdown",
                  "content/password/inputPassword",
                  "content/password/eye",
                  "content/passwordConfirm/inputPasswordConfirm",
                  "content/passwordConfirm/eye",
                  "content/errorPhone",
                  "content/errorPassword",
                  "content/errorPasswordConfirm"},
                 {"content/phone", "content/email/errorEmail", "content/errorPhone",
                  "content/errorPassword", "content/errorPasswordConfirm", "PleaseAgreeTips"}},
        PageCase{"ConfirmPage", {"email", "Confirm", "Modify"}, {}},
        PageCase{"SignUpGuidePage", {"gameName", "closeBtn", "signUpBtn"}, {}},
        PageCase{"ForgetPasswordPage",
                 {"email/inputEmail", "email/errorEmail", "closeBtn", "ConfirmBtn"},
                 {"email/errorEmail"}},
        PageCase{"ResetPage",
                 {"code/inputCode", "errorCode", "password/inputPassword", "password/eye",
                  "errorPassword", "passwordConfirm/inputPasswordConfirm", "errorPasswordConfirm",
                  "closeBtn", "ConfirmBtn", "emailText"},
                 {"errorCode", "errorPassword", "errorPasswordConfirm"}},
        PageCase{"NoNetPage", {"OK", "closeBtn"}, {}},
        PageCase{"AccountPage",
                 {"accountText", "noUser", "noUser/login", "noUser/signUp", "haveLogin",
                  "haveLogin/Logout", "haveLogin/Cancel", "TAC", "PP", "CU", "closeBtn"},
                 {}},
        PageCase{"DeleteConfirmPage", {"Cancel", "closeBtn", "Delete"}, {}}),
    [](const auto& info) { return std::string(info.param.page); });

// --- outside text: an e-mail of any length stays inside its place on the page

struct OutsideTextCase {
    const char* name;
    // Path of the node whose Text component shows the e-mail.
    const char* node;
    // Opens the page showing this e-mail.
    std::function<std::shared_ptr<core::SDialog>(const std::string&)> open;
};

class PagesWithAnEmail : public AccountDialogTest,
                         public testing::WithParamInterface<OutsideTextCase> {
  protected:
    // Opens the case's page and returns the text that holds the e-mail, or null when the dialog,
    // the node or its Text is missing. It hides the base fixture's Shown(dialog, path) inside this
    // class. The raw pointer is used after the local dialog pointer is gone, so the page has to
    // stay open until the checks are done.
    Text* Shown(const std::string& email) {
        auto d = GetParam().open(email);
        // The cases open their page through the manager and not through Open, so the opening
        // animation has to be waited for here.
        Run(0.3f);
        GameObject* g = d ? Node(*d, GetParam().node) : nullptr;
        return g ? g->GetComponent<Text>() : nullptr;
    }
    // A wrapping text grows downwards and a single line grows sideways, so only that one dimension
    // is compared with the node's own rectangle, with half a pixel of tolerance.
    static bool Inside(const Text& t) {
        const Rect room = t.GetComponent<RectTransform>()->rect();
        const Vec2 need = t.PreferredSize();  // unwrapped width, wrapped height
        return t.wrap ? need.y <= room.height + 0.5f : need.x <= room.width + 0.5f;
    }
};

TEST_P(PagesWithAnEmail, KeepItInsideItsPlace) {
    // 222 characters: 190 times "k" and a tail of 32. The tail holds the only "@", so a cut at the
    // end loses the domain and keeps the run of "k".
    const std::string longest = std::string(190, 'k') + ".surname@mail.example-domain.com";
    Text* t = Shown(longest);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(Inside(*t)) << t->text;
    // rfind with position 0 can match only at the very start, which makes this a "starts with"
    // check on the first 30 characters.
    EXPECT_EQ(t->text.rfind(longest.substr(0, 30), 0), 0u) << "what shows is its beginning";
    EXPECT_NE(t->text.find("\u2026"), std::string::npos) << "and the page says it was cut";
}

// The counterpart of the test above: 54 characters have to appear without a cut. The font may get
// smaller to make room, but not below kMinEmailSize.
TEST_P(PagesWithAnEmail, ShowALongButUsualOneWhole) {
    const std::string longer = "ana.beatriz.fonseca-albuquerque@correio.example.com.br";
    Text* t = Shown(longer);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(Inside(*t));
    EXPECT_EQ(t->text, longer);
    EXPECT_GE(t->fontSize, account::kMinEmailSize);
}

// page, node of the e-mail, how it is opened
INSTANTIATE_TEST_SUITE_P(
    Pages, PagesWithAnEmail,
    testing::Values(OutsideTextCase{"ConfirmPage", "email",
                                    [](const std::string& email) -> std::shared_ptr<core::SDialog> {
                                        // The callback is an empty function, which is enough here
                                        // because neither button of the page is pressed.
                                        return core::SDialogManager::instance()
                                            .OpenDialog<account::RegisterEmailConfirmDialog>(
                                                {email, std::function<void(bool)>()});
                                    }},
                    OutsideTextCase{"ResetPage", "emailText",
                                    [](const std::string& email) -> std::shared_ptr<core::SDialog> {
                                        return core::SDialogManager::instance()
                                            .OpenDialog<account::ResetPasswordDialog>({email});
                                    }},
                    OutsideTextCase{"AccountPage", "accountText",
                                    [](const std::string& email) -> std::shared_ptr<core::SDialog> {
                                        // This page takes no arguments and shows what the client
                                        // holds, so the e-mail is put there before the page opens.
                                        // The login id goes with it, since the client counts as
                                        // signed in by its id.
                                        auto& client = account::LoginNetManager::instance();
                                        client.loginId = "48213377";
                                        client.account = email;
                                        return core::SDialogManager::instance()
                                            .OpenDialog<account::AccountDialog>();
                                    }}),
    [](const auto& info) { return std::string(info.param.name); });

class AccountPageLook : public AccountDialogTest {};

// Pixels in the rectangle whose colour passes the test.
int Count(const Image& img, const Rect& r, const std::function<bool(Rgba8)>& wanted) {
    // Starts at the truncated corner and runs up to the fractional far edge, so a row from x 10.5
    // with width 2 visits 10, 11 and 12. Nothing here clips to the image, so the rectangle has to
    // lie inside it.
    int n = 0;
    for (int y = static_cast<int>(r.y); y < r.y + r.height; ++y)
        for (int x = static_cast<int>(r.x); x < r.x + r.width; ++x)
            if (wanted(img.At(x, y))) ++n;
    return n;
}

// Compares two pictures of the same page, one before and one after the failed check, so a mark
// that is active but not drawn would still fail.
TEST_F(AccountPageLook, AnErrorMarkShowsRedAndTheFieldIsTinted) {
    auto d = Open<account::LoginDialog>();
    Run(0.2f);
    Image before = RenderSystem::renderer()->ReadPixels();
    auto rectOf = [&](const char* path) {
        return Node(*d, path)->GetComponent<RectTransform>()->screenRect();
    };
    // Three characters are under the minimum of six. The text is set by code and no edit ends, so
    // the format check is called by hand.
    d->form()->SetPwdText("abc");
    d->form()->CheckInputTextFormat();
    // The marks reach the picture only when a frame has been drawn, so one is needed before the
    // pixels are read.
    Engine::Step(1.0f / 60);
    Image after = RenderSystem::renderer()->ReadPixels();
    // Strong red with little green and blue: (230, 90, 80) counts, while white fails on its green.
    auto red = [](Rgba8 p) { return p.r > 200 && p.g < 140 && p.b < 120; };
    // Measured once the mark is shown, then applied to both pictures so that the same area is
    // counted.
    const Rect mark = rectOf("content/errorPassword");
    EXPECT_EQ(Count(before, mark, red), 0);
    EXPECT_GT(Count(after, mark, red), 60) << "the mark's text is drawn in red";
    const Rect field = rectOf("content/password/inputPassword");
    // A strip 40 pixels wide that keeps 12 pixels away from the field's edges, so the border is
    // not counted; a field 60 high leaves 36 rows.
    const Rect inner{field.x + 12, field.y + 12, 40, field.height - 24};
    // The tint is faint, so a lead of more than 6 of red over blue is enough, and the two counts
    // are compared instead of expecting none before.
    EXPECT_GT(Count(after, inner, [](Rgba8 p) { return p.r > p.b + 6; }),
              Count(before, inner, [](Rgba8 p) { return p.r > p.b + 6; }))
        << "the wrong field takes a red tint";
}

}  // namespace
