// The mailbox and the reward view: rows from the server's history, read marks kept on
// the device, the detail text, and rewards shown one after the other.

#include "pay/MailDialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/SDialogManager.h"
#include "core/UGUIExtensions.h"
#include "pay/MailDataView.h"
#include "pay/OpenMail.h"
#include "pay/PayPages.h"
#include "pay/RewardView.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "tests/pay/PayTestSupport.h"

namespace paytest {
namespace {

using core::SDialogManager;
using core::UGUIExtensions;
using pay::MailDialog;
using platform::Transform;

std::shared_ptr<MailDialog> Mailbox() {
    return SDialogManager::instance().GetDialog<MailDialog>();
}

bool Shown(Transform* root, const char* path) {
    Transform* t = root ? root->Find(path) : nullptr;
    return t && t->gameObject()->activeSelf();
}

std::vector<Transform*> Rows() {
    std::vector<Transform*> rows;
    Transform* content = UGUIExtensions::FindChildByName(Mailbox()->panel(), "Content");
    for (Transform* t : content->children())
        if (t->gameObject()->name == "historyItem" && t->gameObject()->activeSelf())
            rows.push_back(t);
    return rows;
}

class MailboxTest : public PayServerTest {
  protected:
    void SetUp() override {
        PayServerTest::SetUp();
        pay::RegisterPayPages();
    }
    void OpenMailbox() {
        pay::OpenMail::Open();
        ASSERT_TRUE(Mailbox() && Mailbox()->isOpen());
        ASSERT_TRUE(StepUntil([] { return Mailbox()->mode() != MailDialog::Loading; }));
    }
};

TEST_F(MailboxTest, EveryPaymentIsAMailAndAnOpenedOneStaysRead) {
    LogIn("box@example.com");
    PayOnServer(1, 3000, "5");
    PayOnServer(1, 6100, "10");
    OpenMailbox();
    ASSERT_EQ(Mailbox()->mode(), MailDialog::List);
    auto rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    for (Transform* r : rows) {
        EXPECT_TRUE(Shown(r, "noOpen"));
        EXPECT_FALSE(Shown(r, "open"));
        EXPECT_EQ(UGUIExtensions::FindCom<platform::Text>(r, "time")->text.size(), 19u);
    }
    EXPECT_FALSE(Shown(Mailbox()->panel(), "bg/load"));
    EXPECT_FALSE(Shown(Mailbox()->panel(), "bg/empty"));

    // Pressing a row opens its receipt and marks it read.
    std::string first = Mailbox()->mails()[0].orderId;
    rows[0]->gameObject()->GetComponent<platform::Button>()->Press();
    EXPECT_TRUE(Shown(rows[0], "open"));
    EXPECT_FALSE(Shown(rows[0], "noOpen"));
    auto detail = SDialogManager::instance().GetDialog<pay::MailDataView>();
    ASSERT_TRUE(detail && detail->isOpen());
    std::string text =
        UGUIExtensions::FindCom<platform::Text>(detail->panel(), "kuang/contentText")->text;
    EXPECT_NE(text.find(std::to_string(Mailbox()->mails()[0].itemCount) + " diamonds"),
              std::string::npos)
        << text;
    detail->panel()->Find("BackBtn")->gameObject()->GetComponent<platform::Button>()->Press();
    EXPECT_FALSE(detail->isOpen());

    // Closed and opened again: the mail is still read, the other one is not.
    Mailbox()->panel()->Find("bg/back")->gameObject()->GetComponent<platform::Button>()->Press();
    StepFrames(2);
    OpenMailbox();
    rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    for (size_t i = 0; i < rows.size(); ++i) {
        bool read = Mailbox()->mails()[i].orderId == first;
        EXPECT_EQ(Shown(rows[i], "open"), read) << i;
        EXPECT_EQ(Shown(rows[i], "noOpen"), !read) << i;
    }
    EXPECT_TRUE(MailDialog::IsRead(first));
}

TEST_F(MailboxTest, NoPaymentsShowTheEmptyMark) {
    LogIn("empty@example.com");
    OpenMailbox();
    EXPECT_EQ(Mailbox()->mode(), MailDialog::Empty);
    EXPECT_TRUE(Shown(Mailbox()->panel(), "bg/empty"));
    EXPECT_FALSE(Shown(Mailbox()->panel(), "bg/list"));
}

TEST_F(MailboxTest, AFailedHistoryKeepsTheLoadingMark) {
    LogIn("fail@example.com");
    server->Stop();
    pay::OpenMail::Open();
    StepUntil([] { return false; }, std::chrono::milliseconds(500));
    EXPECT_EQ(Mailbox()->mode(), MailDialog::Loading);
    EXPECT_TRUE(Shown(Mailbox()->panel(), "bg/load"));
}

TEST_F(MailboxTest, ThePurchaseGateComesFirst) {
    allowBuy = false;
    pay::OpenMail::Open();
    EXPECT_EQ(gateCalls, 1);
    EXPECT_FALSE(Mailbox());
}

TEST(MailText, TheReceiptNamesTheDollarsTheCountAndTheKind) {
    pay::PayNetReward r;
    r.amount = 4.99f;
    r.itemCount = 3000;
    r.customize = "diamonds";
    EXPECT_EQ(pay::MailDataView::ContentText(r),
              "Your 4.99USD recharge contains 3000 diamonds, which have been successfully sent to "
              "your corresponding game account. Please check it in time.Have a great gaming "
              "experience!");
}

TEST(MailText, TheTimeIsTheCreationTimeAsAUtcDate) {
    // createTime          shown
    const std::pair<const char*, const char*> cases[] = {
        {"0", "1970/01/01 00:00:00"},
        {"1700000000000", "2023/11/14 22:13:20"},
        {"1700000000999", "2023/11/14 22:13:20"},
        {"", ""},
        {"soon", ""},
        {"12ab", ""},
        {"-1000", ""},
        {"99999999999999999999999", ""},
        {"9223372036854775807", ""},
        {"253402300799999", "9999/12/31 23:59:59"},
        {"253402300800000", ""},  // the year 10000
    };
    for (const auto& [time, shown] : cases) EXPECT_EQ(MailDialog::TimeText(time), shown) << time;
}

class RewardViewTest : public PrefsTest {
  protected:
    void SetUp() override {
        PrefsTest::SetUp();
        pay::RegisterPayPages();
    }
    static std::shared_ptr<pay::RewardView> View() {
        return SDialogManager::instance().GetDialog<pay::RewardView>();
    }
    static void Collect() {
        View()->panel()->Find("BackBtn")->gameObject()->GetComponent<platform::Button>()->Press();
        StepFrames(20);  // the short pause before the next one
    }
};

TEST_F(RewardViewTest, TwoRewardsShowOneAfterTheOtherInOrder) {
    pay::RewardView::Show(3000, "ima/Gem1");
    pay::RewardView::Show(6100, "ima/Gem2");
    ASSERT_TRUE(View() && View()->isOpen());
    EXPECT_EQ(UGUIExtensions::FindCom<platform::Text>(View()->panel(), "num")->text, "+3000");
    auto* image = UGUIExtensions::FindCom<platform::UIImage>(View()->panel(), "Image");
    EXPECT_EQ(image->sprite->name, "ima/Gem1");
    EXPECT_EQ(pay::RewardView::Waiting(), 1u);

    Collect();
    ASSERT_TRUE(View() && View()->isOpen());
    EXPECT_EQ(UGUIExtensions::FindCom<platform::Text>(View()->panel(), "num")->text, "+6100");
    EXPECT_EQ(pay::RewardView::Waiting(), 0u);
    Collect();
    EXPECT_FALSE(View());
}

TEST_F(RewardViewTest, WithoutAnIconTheCountShowsAlone) {
    pay::RewardView::Show(25, "");
    EXPECT_EQ(UGUIExtensions::FindCom<platform::Text>(View()->panel(), "num")->text, "+25");
    EXPECT_FALSE(Shown(View()->panel(), "Image"));
}

}  // namespace
}  // namespace paytest
